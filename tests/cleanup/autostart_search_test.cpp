// CleanAutostartKey on a machine's Run key: which values go, the lines, the name kept for the
// next infected file, and data of any length and type.
#include "cleanup/autostart_cleanup.h"
#include "cleanup/registry_values.h"
#include "platform/kernel/clock.h"
#include "platform/machine/builder.h"
#include "platform/registry/win_registry.h"
#include "platform/support/write_faults.h"
#include "tests/cleanup/registry_view.h"
#include "tests/engine/report_window.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::MachineBuilder;

// One such line is expected for each value the search deletes.
const std::string kRemovedLine = "System Registry     W32/Crypt.Trojan removed";

class AutostartSearch : public ::testing::Test {
  protected:
    // Every test starts on the virtual clock.
    void SetUp() override { platform::UseVirtualClock(); }
    // The search reads the infected file from scanState, not from an argument, so the path is set
    // there before the HKLM Run key is cleaned.
    void Search(const char* infectedFile) {
        scanState.examinedFilePath.Set(infectedFile);
        CleanAutostartKey(win::HKEY_LOCAL_MACHINE, kRunKey);
    }
};

TEST_F(AutostartSearch, DeletesWhatStartsTheFileWhateverTheCase) {
    // The stored data is in upper case while the searched path is lower case: the match ignores
    // case.
    auto machine = MachineBuilder()
                       .RegValue(kHklmRun, "Keep", "C:\\WINDOWS\\notepad.exe")
                       .RegValue(kHklmRun, "Evil", "C:\\WINDOWS\\SYSTEM\\ABC.EXE")
                       .Install();
    ReportWindow window;
    Search("c:\\windows\\system\\abc.exe");
    EXPECT_EQ(ValueNames(kRunKey), (std::vector<std::string>{"Keep"}));
    EXPECT_EQ(window.lines(), (std::vector<std::string>{kRemovedLine}));
    // The name of the deleted value is kept for the next infected file.
    EXPECT_EQ(scanState.autostartValueName.view(), "Evil");
}

TEST_F(AutostartSearch, NeighboursThatBothMatchGoInOneSearch) {
    // A, B, D and E each start the file, by path, quoted path with an argument, variable and bare
    // name; only C stays, and four lines are written.
    auto machine = MachineBuilder()
                       .RegValue(kHklmRun, "A", "c:\\windows\\system\\abc.exe")
                       .RegValue(kHklmRun, "B", "\"c:\\windows\\system\\abc.exe\" /x")
                       .RegValue(kHklmRun, "C", "c:\\windows\\explorer.exe")
                       .RegValue(kHklmRun, "D", "%windir%\\system\\abc.exe")
                       .RegValue(kHklmRun, "E", "abc.exe")
                       .Install();
    ReportWindow window;
    Search("C:\\WINDOWS\\system\\abc.exe");
    EXPECT_EQ(ValueNames(kRunKey), (std::vector<std::string>{"C"}));
    EXPECT_EQ(window.lines(), std::vector<std::string>(4, kRemovedLine));
    // The name kept is E, the last value deleted in the order the values were listed.
    EXPECT_EQ(scanState.autostartValueName.view(), "E");
}

TEST_F(AutostartSearch, ExpandsEnvironmentVariables) {
    // On Nt4 the variable expands to the c:\winnt folder, which the searched path uses.
    auto machine = MachineBuilder()
                       .Family(platform::Family::Nt4)
                       .RegValue(kHklmRun, "Svc", "%SystemRoot%\\system32\\abc.exe")
                       .Install();
    ReportWindow window;
    Search("c:\\winnt\\system32\\abc.exe");
    EXPECT_TRUE(ValueNames(kRunKey).empty());
    EXPECT_EQ(window.lines().size(), 1u);
}

TEST_F(AutostartSearch, BareNameGoesOnlyForAFileInASystemFolder) {
    auto machine = MachineBuilder()
                       .RegValue(kHklmRun, "Bare", "abc.exe")
                       .RegValue(kHklmRun, "Tray", "SysTray.Exe")
                       .Install();
    ReportWindow window;
    // In c:\temp the bare name is kept, SysTray.Exe never contains ray.exe as a token, and neither
    // search writes a line; only the third, for a file in a system folder, deletes Bare.
    Search("c:\\temp\\abc.exe");
    EXPECT_EQ(ValueNames(kRunKey), (std::vector<std::string>{"Bare", "Tray"}));
    Search("c:\\windows\\system\\ray.exe");
    EXPECT_EQ(ValueNames(kRunKey), (std::vector<std::string>{"Bare", "Tray"}));
    EXPECT_TRUE(window.lines().empty());
    Search("c:\\windows\\system\\abc.exe");
    EXPECT_EQ(ValueNames(kRunKey), (std::vector<std::string>{"Tray"}));
    EXPECT_EQ(window.lines(), (std::vector<std::string>{kRemovedLine}));
}

TEST_F(AutostartSearch, DataOfAnyLengthIsComparedWhole) {
    // The 400 blanks lie between the path and its argument, so the path still stands at the start;
    // the expansion is also far longer than 261 characters.
    const std::string padded = "c:\\windows\\system\\abc.exe" + std::string(400, ' ') + "/x";
    const std::string longExpansion = "%windir%\\system\\abc.exe " + std::string(300, 'y');
    auto machine = MachineBuilder()
                       .RegValue(kHklmRun, "Padded", padded)
                       .RegValue(kHklmRun, "LongExpansion", longExpansion)
                       // Unrelated and long: its expansion does not fit the usual 261 characters,
                       // and must not be taken for the previous value's.
                       .RegValue(kHklmRun, "Other", "%windir%\\other.exe " + std::string(300, 'z'))
                       .Install();
    ReportWindow window;
    Search("c:\\windows\\system\\abc.exe");
    EXPECT_EQ(ValueNames(kRunKey), (std::vector<std::string>{"Other"}));
    // Padded and LongExpansion each give a line: two.
    EXPECT_EQ(window.lines().size(), 2u);
}

TEST_F(AutostartSearch, ANameTooLongToKeepIsDeletedButNotKept) {
    // The 200-character name is deleted like any other, but it is too long for the kept name.
    const std::string longName(200, 'N');
    auto machine = MachineBuilder()
                       .RegValue(kHklmRun, "Short", "c:\\windows\\system\\abc.exe")
                       .RegValue(kHklmRun, longName, "c:\\windows\\system\\abc.exe")
                       .Install();
    ReportWindow window;
    Search("c:\\windows\\system\\abc.exe");
    EXPECT_TRUE(ValueNames(kRunKey).empty());
    // A cut name would name another value: the last name that fits stays.
    EXPECT_EQ(scanState.autostartValueName.view(), "Short");
}

TEST_F(AutostartSearch, ValuesThatAreNotStringsStartNothingAndStay) {
    const std::string path = "c:\\windows\\system\\abc.exe";
    // Binary data holding the very path bytes, a one-byte binary and a DWORD: none is a string, so
    // all three stay and no line is written.
    platform::RegValue binary{"Binary", win::REG_BINARY, {path.begin(), path.end()}, std::nullopt};
    platform::RegValue shortBinary{"Short", win::REG_BINARY, {'a'}, std::nullopt};
    auto machine = MachineBuilder()
                       .RegValue(kHklmRun, binary)
                       .RegValue(kHklmRun, shortBinary)
                       .RegValue(kHklmRun, "Number", win::DWORD{7})
                       .Install();
    ReportWindow window;
    Search(path.c_str());
    EXPECT_EQ(ValueNames(kRunKey), (std::vector<std::string>{"Binary", "Short", "Number"}));
    EXPECT_TRUE(window.lines().empty());
}

// A registry that cannot be written (a full disk): the values stay, and each says so.
TEST_F(AutostartSearch, AValueThatCannotBeDeletedIsReportedAsRemoveFailed) {
    auto machine = MachineBuilder()
                       .RegValue(kHklmRun, "ByPath", "c:\\windows\\system\\abc.exe /run")
                       .RegValue(kHklmRun, "ByName", "abc.exe")
                       .RegValue(kHklmRun, "Keep", "c:\\windows\\notepad.exe")
                       .Install();
    ReportWindow window;
    {
        // The fault makes writes to registry.reg fail as if the disk were full, only until the end
        // of this block.
        platform::ScopedWriteFault full({platform::WriteFaultKind::DiskFull, "registry.reg", 0, 0});
        Search("c:\\windows\\system\\abc.exe");
    }
    // Both matching values stay, and each gets a Remove failed line; Keep matches nothing and gets
    // none.
    EXPECT_EQ(ValueNames(kRunKey), (std::vector<std::string>{"ByPath", "ByName", "Keep"}));
    EXPECT_EQ(window.lines(),
              std::vector<std::string>(2, "System Registry     W32/Crypt.Trojan Remove failed"));
}

TEST_F(AutostartSearch, WithoutAMainWindowValuesGoWithoutLines) {
    auto machine =
        MachineBuilder().RegValue(kHklmRun, "Evil", "c:\\windows\\system\\abc.exe").Install();
    // A fresh ScanState has no main window: the value is still deleted, but no report line is
    // produced; it is reset again afterwards so the next test does not inherit this state.
    scanState = ScanState{};
    Search("c:\\windows\\system\\abc.exe");
    EXPECT_TRUE(ValueNames(kRunKey).empty());
    EXPECT_TRUE(scanState.reportLine.empty());
    scanState = ScanState{};
}

TEST(RegistryValues, ReadsDataOfAnyLengthAndReportsItsType) {
    platform::UseVirtualClock();
    const std::string text(1000, 'q');
    auto machine = MachineBuilder().RegValue(kHklmRun, "Long", text).Install();
    std::string data;
    win::DWORD type = 0;
    // Returns 1 when the value is found; the data comes back whole with a trailing NUL, and the
    // type through the optional pointer.
    ASSERT_EQ(ReadRegistryValue(win::HKEY_LOCAL_MACHINE, kRunKey, "Long", data, &type), 1);
    EXPECT_EQ(data, text + '\0');
    EXPECT_EQ(type, win::REG_SZ);
    EXPECT_EQ(ReadRegistryValue(win::HKEY_LOCAL_MACHINE, kRunKey, "Missing", data), 0);
    // Deleting gives 0 both for a missing value and for a missing key, and 1 only for a value that
    // existed.
    EXPECT_EQ(DeleteRegistryValue(win::HKEY_LOCAL_MACHINE, kRunKey, "Missing"), 0);
    EXPECT_EQ(DeleteRegistryValue(win::HKEY_LOCAL_MACHINE, "Software\\NoSuchKey", "Long"), 0);
    EXPECT_EQ(DeleteRegistryValue(win::HKEY_LOCAL_MACHINE, kRunKey, "Long"), 1);
}

} // namespace
