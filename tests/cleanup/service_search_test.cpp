// DeleteServicesOfFile and the user's Run key: the services whose ImagePath names an infected
// file go with all their subkeys from both control sets; other services, running services and
// those the memory pass handles stay; the user's Run values that start the file go.
#include "cleanup/autostart_cleanup.h"
#include "cleanup/command_names.h"
#include "cleanup/service_image.h"
#include "cleanup/service_search.h"
#include "platform/kernel/clock.h"
#include "platform/machine/builder.h"
#include "platform/support/write_faults.h"
#include "tests/cleanup/registry_view.h"
#include "tests/engine/report_window.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::Family;
using platform::MachineBuilder;

const std::string kEvil = "C:\\WINDOWS\\system32\\evil.exe";
// AddService writes each service under both roots, and the checks run over both, so a deletion
// made in only one control set fails them.
const std::string kSet1 = "SYSTEM\\ControlSet001\\Services\\";
const std::string kSet2 = "SYSTEM\\ControlSet002\\Services\\";
// The report line for each service key deleted, one per control set, so two matching services give
// four of them.
const std::string kRemovedLine = "System Registry     W32/Crypt.Trojan removed";

// One row of the table: a raw ImagePath and whether the command made from it must name kEvil.
struct ImageCase {
    const char* imagePath; // as Windows writes it, environment variables already expanded
    bool namesEvil;
};

class ServiceImageForms : public ::testing::TestWithParam<ImageCase> {};

// A row matches only on the whole path, letter case aside. "evil.exe2", "evil.exe.bak" and "evil"
// differ in the name. The drivers folder and drive D: differ in the folder. A bare "evil.exe" has
// no folder, and in "svchost.exe -k evil.exe" the file is an argument, not the program.
TEST_P(ServiceImageForms, NameTheFileOnlyAsAWholePath) {
    const std::string command = ServiceImageCommand(GetParam().imagePath, "C:\\WINDOWS");
    EXPECT_EQ(CommandNamesPath(command, kEvil), GetParam().namesEvil) << command;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ServiceImageForms,
    ::testing::Values(ImageCase{"C:\\WINDOWS\\system32\\evil.exe", true},
                      ImageCase{"c:\\windows\\SYSTEM32\\EVIL.EXE", true},
                      ImageCase{"\"C:\\WINDOWS\\system32\\evil.exe\" -k netsvcs", true},
                      ImageCase{"C:\\WINDOWS\\system32\\evil.exe /service", true},
                      ImageCase{"\\SystemRoot\\system32\\evil.exe", true},
                      ImageCase{"\\systemroot\\System32\\evil.exe", true},
                      ImageCase{"\\??\\C:\\WINDOWS\\system32\\evil.exe", true},
                      ImageCase{"system32\\evil.exe", true},
                      ImageCase{"\"system32\\evil.exe\" /run", true},
                      ImageCase{"C:\\WINDOWS\\system32\\evil", false},
                      ImageCase{"C:\\WINDOWS\\system32\\evil.exe2", false},
                      ImageCase{"C:\\WINDOWS\\system32\\evil.exe.bak", false},
                      ImageCase{"\\SystemRoot\\system32\\drivers\\evil.exe", false},
                      ImageCase{"\\??\\D:\\WINDOWS\\system32\\evil.exe", false},
                      ImageCase{"evil.exe", false},
                      ImageCase{"system32\\svchost.exe -k evil.exe", false},
                      ImageCase{"\"C:\\WINDOWS\\system32\\evil.exe2\"", false}));

class ServiceSearch : public ::testing::Test {
  protected:
    void SetUp() override { platform::UseVirtualClock(); }
    // A service key with its ImagePath (REG_EXPAND_SZ, as Windows writes it) and subkeys, in
    // both control sets.
    static void AddService(MachineBuilder& b, const std::string& name, const std::string& imagePath,
                           bool subkeys) {
        for (const std::string& set : {kSet1, kSet2}) {
            // The data is the path's bytes plus a terminating NUL, the form a string value's data
            // takes in the registry.
            std::vector<std::uint8_t> data(imagePath.begin(), imagePath.end());
            data.push_back(0);
            b.RegValue("HKLM\\" + set + name, platform::RegValue{"ImagePath", platform::kRegExpandSz, data, {}});
            b.RegValue("HKLM\\" + set + name, "Start", 2);
            if (!subkeys) continue;
            // Three subkeys, one of them two levels down, so only a deletion that descends the
            // whole tree removes the key. Near keeps them to show that nothing of a kept service
            // is touched.
            for (const char* sub : {"\\Enum", "\\Security", "\\Parameters\\Deeper"})
                b.RegValue("HKLM\\" + set + name + sub, "x", 1);
        }
    }
    static void Search(const std::string& file) {
        DeleteServicesOfFile(file.c_str());
    }
};

TEST_F(ServiceSearch, DeletesEveryServiceOfTheFileWithItsSubkeysInBothControlSets) {
    MachineBuilder b;
    b.Family(Family::Nt5);
    // Stored unexpanded in the REG_EXPAND_SZ value, so this service goes only if the search
    // expands %SystemRoot% itself before matching.
    AddService(b, "EvilSvc", "%SystemRoot%\\system32\\evil.exe", true);
    AddService(b, "EvilDrv", "\\SystemRoot\\system32\\evil.exe", false);
    // Names evil.exe2, a longer file name, so it must stay down to its deepest subkey.
    AddService(b, "Near", "C:\\WINDOWS\\system32\\evil.exe2", true);
    AddService(b, "Other", "%SystemRoot%\\system32\\svchost.exe -k netsvcs", false);
    // A service key without an ImagePath value, in the first control set only; the search must
    // pass over it and leave it.
    b.RegKey("HKLM\\" + kSet1 + "NoImage\\Enum");
    auto machine = b.Install();
    ReportWindow window;
    Search(kEvil);
    for (const std::string& set : {kSet1, kSet2}) {
        EXPECT_FALSE(MachineKeyExists(set + "EvilSvc")) << set;
        EXPECT_FALSE(MachineKeyExists(set + "EvilDrv")) << set;
        EXPECT_TRUE(MachineKeyExists(set + "Near\\Parameters\\Deeper")) << set;
        EXPECT_TRUE(MachineKeyExists(set + "Other")) << set;
    }
    EXPECT_TRUE(MachineKeyExists(kSet1 + "NoImage\\Enum"));
    EXPECT_EQ(window.lines(), std::vector<std::string>(4, kRemovedLine));
}

// A running service is the memory pass's; one it deleted by name has been reported by it.
TEST_F(ServiceSearch, LeavesRunningServicesAndThoseTheMemoryPassDeletedByName) {
    platform::MachineProcess process;
    process.id = 400;
    process.image = kEvil;
    platform::MachineService service;
    service.name = "EvilSvc";
    MachineBuilder b;
    // Service(service, 400) ties EvilSvc to process 400, whose image is kEvil. The checks below
    // find EvilSvc's key in both sets and see it deleted once the process ends.
    b.Family(Family::Nt5).File(kEvil, "MZ").Process(process).Service(service, 400);
    AddService(b, "Handled", kEvil, false);
    auto machine = b.Install();
    ReportWindow window;
    // The name is given in capitals while the key is "Handled", and the key still stays, so this
    // lookup ignores case.
    scanState.servicesDeletedByName.Add("HANDLED");
    Search(kEvil);
    EXPECT_TRUE(MachineKeyExists(kSet1 + "EvilSvc"));
    EXPECT_TRUE(MachineKeyExists(kSet2 + "Handled"));
    // Skipped services add no line at all.
    EXPECT_TRUE(window.lines().empty());

    // Ending the process stops EvilSvc, so the same search run again deletes it from both sets.
    // Handled adds no line, and the window shows only those two.
    ASSERT_TRUE(machine->EndProcess(400)); // stops its service
    Search(kEvil);
    EXPECT_FALSE(MachineKeyExists(kSet1 + "EvilSvc"));
    EXPECT_FALSE(MachineKeyExists(kSet2 + "EvilSvc"));
    EXPECT_EQ(window.lines(), std::vector<std::string>(2, kRemovedLine));
}

// No family is set here, so the builder's default is used.
TEST_F(ServiceSearch, AServiceThatCannotBeDeletedIsReportedAsRemoveFailed) {
    MachineBuilder b;
    AddService(b, "EvilSvc", kEvil, true);
    auto machine = b.Install();
    ReportWindow window;
    {
        // Within this scope, writes to registry.reg fail as if the disk were full, so no deletion
        // can be saved.
        platform::ScopedWriteFault full({platform::WriteFaultKind::DiskFull, "registry.reg", 0, 0});
        Search(kEvil);
    }
    EXPECT_TRUE(MachineKeyExists(kSet1 + "EvilSvc"));
    // The failure is reported once per control set, with "Remove failed" in place of "removed".
    EXPECT_EQ(window.lines(), std::vector<std::string>(
                                  2, "System Registry     W32/Crypt.Trojan Remove failed"));
}

// The user's own Run key gets the search of the machine's: the file's values go, others stay.
TEST_F(ServiceSearch, TheUsersRunKeyIsSearchedLikeTheMachines) {
    // The user's Run key; kRunKey is the same path relative to each hive.
    const std::string userRun = std::string("HKCU\\") + kRunKey;
    auto machine = MachineBuilder()
                       .RegValue(userRun, "Keep", "C:\\WINDOWS\\notepad.exe")
                       .RegValue(userRun, "Evil", "\"%windir%\\system32\\EVIL.exe\" /tray")
                       .RegValue(userRun, "Near", "C:\\WINDOWS\\system32\\evil.exe2")
                       .RegValue(kHklmRun, "Evil", kEvil)
                       .Install();
    ReportWindow window;
    // PurgeStartupEntries takes the file from scanState.examinedFilePath, which must be set before
    // the call. Its argument is the threat name the report lines carry.
    scanState.examinedFilePath.Set(kEvil);
    PurgeStartupEntries("W32/Crypt.Trojan");
    std::vector<std::string> names;
    // Reads the user's hive directly; ValueNames, below, looks at the machine's Run key, whose
    // only value named kEvil.
    for (const auto& v : machine->registry().currentUser.FindPath(kRunKey)->values()) names.push_back(v.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Keep", "Near"}));
    EXPECT_TRUE(ValueNames(kRunKey).empty());
    // One line for the user's value and one for the machine's.
    EXPECT_EQ(window.lines(), std::vector<std::string>(2, kRemovedLine));
}

} // namespace
