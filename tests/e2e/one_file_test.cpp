// The complete detection and cleaning of one infected file, on an NT 5.x machine and on a 9x
// machine: the worm copy in the hosts file, the autostart values by each rule, the file itself
// by each road of the action, the lines word for word and in order, the counters, and the
// machine afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/entry_point_check.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/win_files.h"
#include "platform/machine/boot.h"
#include "platform/machine/builder.h"
#include "platform/machine/pending_operations.h"
#include "platform/registry/win_registry.h"
#include "platform/support/host_file.h"
#include "tests/cleanup/message_box_watch.h"
#include "tests/cleanup/registry_view.h"
#include "tests/platform/kernel/process_machine.h"
#include "tests/engine/infected_samples.h"
#include "tests/engine/report_window.h"

namespace {

using platform::Family;
using platform::MachineBuilder;

// One machine family: where its system folder and hosts file are, and how an autostart value
// reaches the file through an environment variable.
struct FamilyCase {
    Family family;
    const char* name;
    std::string systemDir;  // as the machine names it
    std::string hosts;
    // Nt5 quotes %SystemRoot%, while 9x leaves %windir% unquoted and adds an argument, so both
    // quoting forms must be expanded and matched.
    std::string systemVar; // the infected file through an environment variable
};

const FamilyCase kFamilies[] = {
    {Family::Nt5, "Nt5", "C:\\WINDOWS\\system32", "C:\\WINDOWS\\system32\\drivers\\etc\\hosts",
     "\"%SystemRoot%\\system32\\evil.exe\""},
    {Family::Win9x, "Win9x", "C:\\WINDOWS\\SYSTEM", "C:\\WINDOWS\\hosts", "%windir%\\SYSTEM\\evil.exe -q"},
};

// The line for each autostart value deleted. The threat name in it differs from the file's record
// name.
const std::string kRegistryLine = "System Registry     W32/Crypt.Trojan removed";

// For example, ("C:\\WINDOWS\\hosts", "W32/Nyxem.Worm", "removed") gives "C:\\WINDOWS\\hosts
// W32/Nyxem.Worm removed", with five spaces after the path.
std::string Line(const std::string& path, const char* name, const char* outcome) {
    return path + "     " + name + " " + outcome;
}

// Asks the installed machine through the Win32 call, so any file whose attributes can be read
// counts as present.
bool Exists(const std::string& path) {
    return win::GetFileAttributesA(path.c_str()) != win::INVALID_FILE_ATTRIBUTES;
}

class OneFile : public ::testing::TestWithParam<FamilyCase> {
  protected:
    void SetUp() override { platform::UseVirtualClock(); }
    // On Nt5 this gives "C:\\WINDOWS\\system32\\evil.exe"; on 9x it gives
    // "C:\\WINDOWS\\SYSTEM\\evil.exe".
    std::string Evil() const { return GetParam().systemDir + "\\evil.exe"; }
    // An infected machine of the family: the file in the system folder, the worm copy in the
    // hosts file, autostart values that start the file by each rule, and values that do not.
    MachineBuilder Infected() const {
        const FamilyCase& f = GetParam();
        MachineBuilder builder;
        // Loader, Bare and Expanded in Run, and Service in RunServices, start the file and go:
        // four registry lines in all. Keep and SysTray.Exe start other programs and stay.
        builder.Family(f.family)
            .File(Evil(), InfectedSample(kSmallRecord))
            .File(f.hosts, WormCopy())
            .RegValue(kHklmRun, "Keep", "C:\\WINDOWS\\notepad.exe")
            .RegValue(kHklmRun, "Loader", Evil() + " /startup")     // the path, in other case
            .RegValue(kHklmRun, "Bare", "evil.exe")                   // the name, no folder
            .RegValue(kHklmRun, "Tray", "SysTray.Exe")
            .RegValue(kHklmRun, "Expanded", f.systemVar)              // through the expansion
            .RegValue(kHklmRunServices, "Service", Evil());
        return builder;
    }
    // Puts the scan state into drive-walk mode with the chosen action. Each test calls it before
    // CheckEntryPointSignatures.
    void DriveWalk(ActionCode action = ActionRemove) {
        scanState.memoryMode = false;
        scanState.action = action;
    }
};

TEST_P(OneFile, CleansTheFileItsAutostartValuesAndTheHostsFile) {
    auto machine = Infected().Install();
    ReportWindow window;
    DriveWalk();
    EXPECT_EQ(CheckEntryPointSignatures(EntryPointThreatName, Evil().c_str()), 1);
    // Order: the hosts file first, then the Run values, then RunServices, then the file itself.
    EXPECT_EQ(window.lines(), (std::vector<std::string>{
                                  Line(GetParam().hosts, "W32/Nyxem.Worm", "removed"),
                                  kRegistryLine, kRegistryLine, kRegistryLine, // Run
                                  kRegistryLine,                               // RunServices
                                  Line(Evil(), kSmallRecordName, "removed"),
                              }));
    // Two files infected and two removed, the hosts file and the trojan; nothing waits for a
    // restart.
    EXPECT_EQ(scanState.filesInfected, 2);
    EXPECT_EQ(scanState.filesRemoved, 2);
    EXPECT_EQ(scanState.restartNeeded, 0);
    EXPECT_FALSE(Exists(Evil()));
    EXPECT_FALSE(Exists(GetParam().hosts));
    EXPECT_EQ(ValueNames(kRunKey), (std::vector<std::string>{"Keep", "Tray"}));
    EXPECT_TRUE(ValueNames(kRunServicesKey).empty());
    // The known name ends as the RunServices value's name, the last autostart value deleted in the
    // order of the lines.
    EXPECT_EQ(scanState.autostartValueName.view(), "Service");
}

TEST_P(OneFile, TheKnownValueNameIsDeletedAgainAtTheNextInfection) {
    // other.exe lies outside the system folder, so the bare "Other" value does not take it by name
    // and stays, unlike "Bare" for the system folder's evil.exe.
    auto machine = Infected().File("C:\\TEMP2\\other.exe", InfectedSample(kSmallRecord))
                       .RegValue(kHklmRun, "Other", "other.exe") // no folder, file outside system
                       .Install();
    ReportWindow window;
    DriveWalk();
    ASSERT_EQ(CheckEntryPointSignatures(EntryPointThreatName, Evil().c_str()), 1);
    // The first check leaves "Service" as the known name, which the next check uses.
    ASSERT_EQ(scanState.autostartValueName.view(), "Service");
    // The trojan's value comes back under the known name, in the other key.
    win::HKEY run = nullptr;
    ASSERT_EQ(win::RegOpenKeyExA(win::HKEY_LOCAL_MACHINE, kRunKey, 0, win::KEY_ALL_ACCESS, &run), 0);
    const char data[] = "C:\\anywhere\\else.exe";
    // sizeof data counts the terminating NUL, which the stored string needs.
    win::RegSetValueExA(run, "Service", 0, win::REG_SZ, reinterpret_cast<const win::BYTE*>(data), sizeof data);
    win::RegCloseKey(run);
    // Only the lines of the second check are compared below.
    window.Clear();

    // The recreated "Service" value starts a file that does not exist, and the known name takes
    // it. No hosts line follows, because that file has been gone since the first check.
    EXPECT_EQ(CheckEntryPointSignatures(EntryPointThreatName, "C:\\TEMP2\\other.exe"), 1);
    EXPECT_EQ(window.lines(), (std::vector<std::string>{
                                  "System Registry     W32/Crypt.Gw.Trojan removed", // Run only
                                  Line("C:\\TEMP2\\other.exe", kSmallRecordName, "removed"),
                              }));
    EXPECT_EQ(ValueNames(kRunKey), (std::vector<std::string>{"Keep", "Tray", "Other"}));
    // The counters run on across checks: the two of the first check plus other.exe.
    EXPECT_EQ(scanState.filesInfected, 3);
    EXPECT_EQ(scanState.filesRemoved, 3);
}

TEST_P(OneFile, ReadOnlyHiddenSystemFileIsRemoved) {
    // Read-only, hidden and system attributes must not stop the removal.
    auto machine = Infected()
                       .Attributes(Evil(), win::FILE_ATTRIBUTE_READONLY | win::FILE_ATTRIBUTE_HIDDEN |
                                               win::FILE_ATTRIBUTE_SYSTEM)
                       .Install();
    ReportWindow window;
    DriveWalk();
    EXPECT_EQ(CheckEntryPointSignatures(EntryPointThreatName, Evil().c_str()), 1);
    // back() on an empty vector is undefined, so the emptiness is asserted first.
    ASSERT_FALSE(window.lines().empty());
    EXPECT_EQ(window.lines().back(), Line(Evil(), kSmallRecordName, "removed"));
    EXPECT_FALSE(Exists(Evil()));
}

TEST_P(OneFile, RenameAndLeaveTouchTheFileAsAsked) {
    for (ActionCode action : {ActionRename, ActionLeave}) {
        // A fresh machine and window for each action, so nothing from the first run is left for
        // the second.
        auto machine = Infected().Install();
        ReportWindow window;
        DriveWalk(action);
        EXPECT_EQ(CheckEntryPointSignatures(EntryPointThreatName, Evil().c_str()), 1);
        const std::string hosts = GetParam().hosts;
        // Both actions still delete the four autostart values; only the hosts and file lines
        // change. The two Leave lines differ in capitals.
        const std::vector<std::string> expected =
            action == ActionRename
                ? std::vector<std::string>{Line(hosts, "W32/Nyxem.Worm", "renamed"), kRegistryLine,
                                           kRegistryLine, kRegistryLine, kRegistryLine,
                                           Line(Evil(), kSmallRecordName, "renamed")}
                : std::vector<std::string>{
                      Line(hosts, "W32/Nyxem.Worm", "Not Disinfected As Per User's Selection"),
                      kRegistryLine, kRegistryLine, kRegistryLine, kRegistryLine,
                      Line(Evil(), kSmallRecordName, "not disinfected as per user's selection")};
        EXPECT_EQ(window.lines(), expected) << action;
        EXPECT_EQ(Exists(Evil()), action == ActionLeave);
        // Rename keeps the file as evil.Vxe in the same folder; Leave keeps evil.exe.
        EXPECT_EQ(Exists(GetParam().systemDir + "\\evil.Vxe"), action == ActionRename);
        EXPECT_EQ(scanState.filesInfected, 2);
        // Neither action counts a removal, though both count the two infections.
        EXPECT_EQ(scanState.filesRemoved, 0);
    }
}

TEST_P(OneFile, AFileHeldByARunningProcessIsRemovedOnceTheProcessIsEnded) {
    auto machine = Infected().Process(platform::testing::Running(Evil(), 400)).Install();
    ReportWindow window;
    DriveWalk();
    EXPECT_EQ(CheckEntryPointSignatures(EntryPointThreatName, Evil().c_str()), 1);
    // Six lines, as without the process: ending it adds none.
    ASSERT_EQ(window.lines().size(), 6u);
    EXPECT_EQ(window.lines().back(), Line(Evil(), kSmallRecordName, "removed"));
    EXPECT_FALSE(platform::testing::IsRunning(400));
    EXPECT_FALSE(Exists(Evil()));
    EXPECT_EQ(scanState.filesRemoved, 2);
    EXPECT_EQ(scanState.restartNeeded, 0);
}

TEST_P(OneFile, AFileThatCannotBeRemovedIsScheduledAndGoesAtTheRestart) {
    // Process 400 runs the file and cannot be ended, so the file stays in use.
    auto machine = Infected().Process(platform::testing::Unkillable(platform::testing::Running(Evil(), 400))).Install();
    ReportWindow window;
    DriveWalk();
    // Watches for a message box about the file from before the check; only the 9x way shows one.
    MessageBoxWatch box(Evil()); // the 9x way tells the user that the process survived
    EXPECT_EQ(CheckEntryPointSignatures(EntryPointThreatName, Evil().c_str()), 1);
    EXPECT_EQ(box.Shown(), GetParam().family == Family::Win9x);
    ASSERT_EQ(window.lines().size(), 6u);
    EXPECT_EQ(window.lines().back(), Line(Evil(), kSmallRecordName, "Unable to remove"));
    EXPECT_TRUE(Exists(Evil()));
    // Only the hosts file is counted; the trojan waits for the restart.
    EXPECT_EQ(scanState.filesRemoved, 1); // the hosts file
    EXPECT_EQ(scanState.restartNeeded, 1);
    if (GetParam().family == Family::Win9x) {
        const auto wininit = platform::ReadHostFile(machine.Host("C:\\WINDOWS\\wininit.ini"));
        ASSERT_TRUE(wininit.ok());
        EXPECT_EQ(*wininit, "[rename]\r\nNUL=" + Evil() + "\r\n");
    } else {
        const auto operations = platform::PendingOperations(machine->registry());
        ASSERT_EQ(operations.size(), 1u);
        EXPECT_EQ(operations[0].source, "\\??\\" + Evil());
    }
    // The restart removes it; its autostart values are gone, so nothing starts it again.
    ASSERT_TRUE(platform::BootMachine(*machine).ok());
    EXPECT_FALSE(Exists(Evil()));
    // After the boot no process runs the file, because its autostart values went before the
    // restart.
    for (const platform::MachineProcess& process : machine->processes()) {
        EXPECT_NE(process.image, Evil());
    }
}

// Each instance is named after its family, Nt5 or Win9x.
INSTANTIATE_TEST_SUITE_P(Families, OneFile, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
