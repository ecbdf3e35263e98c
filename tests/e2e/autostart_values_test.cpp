// Which autostart values an infected file takes with it on a whole machine: its own, never a
// program's whose path merely begins like the file's, whose command only contains its name
// inside another name, or whose value carries a name once used by the trojan.
#include "engine/entry_point_check.h"
#include "platform/kernel/clock.h"
#include "platform/machine/builder.h"
#include "tests/cleanup/registry_view.h"
#include "tests/engine/infected_samples.h"
#include "tests/engine/report_window.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::MachineBuilder;

const std::string kRegistryLine = "System Registry     W32/Crypt.Trojan removed";

class AutostartValues : public ::testing::Test {
  protected:
    void SetUp() override { platform::UseVirtualClock(); }
    static int Check(const char* path) {
        scanState.memoryMode = false;
        scanState.action = ActionRemove;
        return CheckEntryPointSignatures(EntryPointThreatName, path);
    }
};

// The old unquoted-path trick: a trojan file "C:\Program" (no extension).
TEST_F(AutostartValues, AFileNamedLikeTheStartOfAFolderTakesOnlyItsOwnValues) {
    auto machine =
        MachineBuilder()
            .File("C:\\Program", InfectedSample(kSmallRecord))
            .File("C:\\Program Files\\Audio\\mixer.exe", "MZ")
            .RegValue(kHklmRun, "Antivirus", "\"C:\\Program Files\\Guard\\guard.exe\" /tray")
            .RegValue(kHklmRun, "Sound", "C:\\Program Files\\Audio\\mixer.exe")
            .RegValue(kHklmRun, "Backup", "C:\\Program.bak")
            .RegValue(kHklmRun, "Trick", "C:\\Program")
            .RegValue(kHklmRun, "Quoted", "\"c:\\program\" -s")
            .RegValue(kHklmRun, "Args", "C:\\Program /autorun")
            .Install();
    ReportWindow window;
    ASSERT_EQ(Check("C:\\Program"), 1);
    EXPECT_EQ(ValueNames(kRunKey), (std::vector<std::string>{"Antivirus", "Sound", "Backup"}));
    EXPECT_EQ(std::count(window.lines().begin(), window.lines().end(), kRegistryLine), 3);
}

TEST_F(AutostartValues, ADllStartedByNameAsAnArgumentGoesWithIt) {
    auto machine = MachineBuilder()
                       .File("C:\\WINDOWS\\system32\\evil.dll", InfectedSample(kSmallRecord))
                       .RegValue(kHklmRun, "E1", "rundll32.exe evil.dll,Start")
                       .RegValue(kHklmRun, "E2", "RUNDLL32.EXE \"Evil.Dll\",Run")
                       .RegValue(kHklmRun, "Panel", "rundll32.exe shell32.dll,Control_RunDLL")
                       .RegValue(kHklmRun, "Other", "rundll32.exe notevil.dll,Start")
                       .Install();
    ReportWindow window;
    ASSERT_EQ(Check("C:\\WINDOWS\\system32\\evil.dll"), 1);
    EXPECT_EQ(ValueNames(kRunKey), (std::vector<std::string>{"Panel", "Other"}));
}

// The first trojan's Run value "N" is deleted by its path, which makes "N" the known name; at
// the second trojan, RunServices' own "N" goes only when what it starts is a trojan file or
// is gone.
TEST_F(AutostartValues, TheKnownNameTakesOnlyValuesThatStartATrojanOrNothing) {
    const struct {
        const char* data;
        bool goes;
    } cases[] = {
        {"c:\\other\\thing.exe", false},
        {"C:\\Program Files\\Clean App\\app.exe /x", false},
        {"\"C:\\Program Files\\Clean App\\app.exe\" /x", false},
        {"%windir%\\notepad.exe", false},
        {"notepad.exe", false},
        {"c:\\gone\\thing.exe", true},
        {"\"c:\\gone\\thing.exe\" -s", true},
        {"C:\\TEMP3\\third.exe /q", true}, // another trojan file, still there
    };
    for (const auto& c : cases) {
        auto machine = MachineBuilder()
                           .File("C:\\WINDOWS\\system32\\abc.exe", InfectedSample(kSmallRecord))
                           .File("C:\\TEMP2\\second.exe", InfectedSample(kSmallRecord))
                           .File("C:\\TEMP3\\third.exe", InfectedSample(kSmallRecord))
                           .File("C:\\other\\thing.exe", "MZ clean")
                           .File("C:\\Program Files\\Clean App\\app.exe", "MZ clean")
                           .File("C:\\WINDOWS\\notepad.exe", "MZ clean")
                           .RegValue(kHklmRun, "N", "c:\\windows\\system32\\abc.exe")
                           .RegValue(kHklmRunServices, "N", c.data)
                           .Install();
        ReportWindow window;
        ASSERT_EQ(Check("C:\\WINDOWS\\system32\\abc.exe"), 1);
        ASSERT_EQ(scanState.autostartValueName.view(), "N");
        ASSERT_EQ(ValueNames(kRunServicesKey), (std::vector<std::string>{"N"})) << c.data;
        ASSERT_EQ(Check("C:\\TEMP2\\second.exe"), 1);
        EXPECT_EQ(ValueNames(kRunServicesKey).empty(), c.goes) << c.data;
    }
}

} // namespace
