/*
 * Checks how Machine::Load reads a machine folder's machine.json and registry.reg, and what it
 * refuses. The parameterised test takes kGood, uses Replace to swap one piece of its text for a
 * broken one, and expects the load to fail. The error must match a regular expression that begins
 * with the file name and then the field path, or the line and column. A snapshot taken around the
 * load shows that a refused load writes nothing to the folder. The other tests cover a bad line in
 * registry.reg, a missing machine.json, and a round trip that loads, saves, loads and saves again.
 */
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/win_files.h"
#include "platform/machine/builder.h"
#include "platform/machine/machine_json.h"
#include "tests/platform/machine/folder_snapshot.h"

namespace platform {
namespace {

using testing::ReadText;
using testing::SnapshotFolder;
using testing::WriteText;

// A valid machine.json to start from; each case breaks one thing in it.
const char* kGood = R"({
  "format": 1,
  "profile": {
    "family": "nt5",
    "windowsDirectory": "C:\\WINDOWS",
    "systemDirectory": "C:\\WINDOWS\\system32",
    "tempDirectory": "C:\\WINDOWS\\TEMP",
    "environment": { "windir": "C:\\WINDOWS" }
  },
  "drives": [ { "letter": "C", "type": "fixed", "folder": "drives/C" } ],
  "attributes": { "C:\\WINDOWS\\a.exe": ["readonly", "hidden"] },
  "locks": [ { "path": "C:\\WINDOWS\\a.exe", "kind": "read", "process": 42 } ],
  "privileges": [ "SeDebugPrivilege" ],
  "screen": { "width": 800, "height": 600, "dpi": 120 }
})";

struct BadCase {
    const char* from;     // text of kGood to replace
    // The text put in its place. It may add whole fields rather than change one, as the hives
    // cases do by inserting before "screen".
    const char* to;
    const char* expected; // the message, as a regular expression
};

// An empty fixture; it only supplies GetParam to the parameterised test.
class BadMachineTest : public ::testing::TestWithParam<BadCase> {};

// Replaces only the first occurrence. If from is absent, the test fails and the text comes back
// unchanged, so a case whose text no longer matches kGood cannot quietly load the good file.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A bad machine is refused with one message naming the file and the field (or line), and
// loading it changes nothing in its folder.
TEST_P(BadMachineTest, IsRefusedWithAMessageNamingFileAndField) {
    // A freshly built machine supplies a folder with drives/C, which kGood's drive entry points
    // at.
    const BuiltMachine built = MachineBuilder().Build();
    WriteText(built.folder() / kMachineFile, Replace(kGood, GetParam().from, GetParam().to));
    // Taken after the broken file is written, so any difference can come only from the load.
    const auto before = SnapshotFolder(built.folder());
    const auto loaded = Machine::Load(built.folder());
    ASSERT_FALSE(loaded);
    // regex_search with the leading ^ requires the message to start with the file name, not merely
    // to contain the expected text somewhere.
    EXPECT_TRUE(std::regex_search(loaded.error(), std::regex(GetParam().expected))) << loaded.error();
    EXPECT_EQ(SnapshotFolder(built.folder()), before);
}

// Cases are named Case0, Case1 and so on by their position in the list, so a failure is found by
// counting entries.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadMachineTest,
    ::testing::Values(
        BadCase{"\"nt5\"", "\"nt7\"", R"(^machine\.json: profile\.family: unknown family "nt7")"},
        BadCase{"\"format\": 1", "\"format\": 2", R"(^machine\.json: format: 2 is out of range)"},
        BadCase{"\"fixed\"", "\"floppy\"", R"(^machine\.json: drives\[0\]\.type: unknown drive type "floppy")"},
        BadCase{"\"letter\": \"C\"", "\"letter\": \"CC\"", R"(^machine\.json: drives\[0\]\.letter: "CC" is not a drive letter)"},
        BadCase{"\"folder\": \"drives/C\"", "\"folder\": \"nowhere\"", R"(^machine\.json: drives\[0\]\.folder: ".*nowhere" is not a folder)"},
        BadCase{"\"C:\\\\WINDOWS\\\\TEMP\"", "\"D:\\\\TEMP\"", R"(^machine\.json: profile\.tempDirectory: "D:\\TEMP" is on D:, which is not a drive)"},
        BadCase{"\"C:\\\\WINDOWS\\\\system32\"", "\"system32\"", R"(^machine\.json: profile\.systemDirectory: "system32" is not a full Windows path)"},
        BadCase{"\"C:\\\\WINDOWS\\\\system32\"", "\"C:\\\\NOWHERE\"", R"(^machine\.json: profile\.systemDirectory: C:\\NOWHERE is not a folder of the machine)"},
        BadCase{"\"hidden\"", "\"shiny\"", R"(^machine\.json: attributes\["C:\\WINDOWS\\a\.exe"\]: unknown attribute "shiny")"},
        BadCase{"\"read\"", "\"shared\"", R"(^machine\.json: locks\[0\]\.kind: unknown lock kind "shared")"},
        BadCase{"\"process\": 42", "\"process\": -1", R"(^machine\.json: locks\[0\]\.process: -1 is out of range)"},
        BadCase{"\"SeDebugPrivilege\"", "\"Debug\"", R"(^machine\.json: privileges\[0\]: "Debug" is not a privilege name)"},
        BadCase{"\"dpi\": 120", "\"dpi\": \"high\"", R"(^machine\.json: screen\.dpi: must be a whole number)"},
        BadCase{"\"width\": 800", "\"widht\": 800", R"(^machine\.json: screen\.widht: unknown field)"},
        BadCase{"\"windir\": \"C:\\\\WINDOWS\"", "\"windir\": \"a\", \"WINDIR\": \"b\"", R"(^machine\.json: profile\.environment\.WINDIR: is defined twice)"},
        BadCase{"\"drives\"", "\"drivers\"", R"(^machine\.json: drivers: unknown field)"},
        BadCase{"\"screen\": {", "\"screen\": {,", R"(^machine\.json: line 14, column 14: syntax error)"},
        BadCase{"\"screen\": {", "\"hives\": {\"HKEY_USERS\\\\S-1-5-18\": \"C:\\\\WINDOWS\\\\a.exe\"}, \"screen\": {",
                R"(^machine\.json: hives\["HKEY_USERS\\S-1-5-18"\]: not a key a hive can hold)"},
        BadCase{"\"screen\": {", "\"hives\": {\"HKEY_CURRENT_USER\": \"D:\\\\NTUSER.DAT\"}, \"screen\": {",
                R"(^machine\.json: hives\["HKEY_CURRENT_USER"\]: "D:\\NTUSER\.DAT" is on D:, which is not a drive)"},
        BadCase{"\"screen\": {", "\"hives\": {\"HKEY_CURRENT_USER\": \"C:\\\\WINDOWS\\\\nobody.dat\"}, \"screen\": {",
                R"(^machine\.json: hives\["HKEY_CURRENT_USER"\]: C:\\WINDOWS\\nobody\.dat is not a file of the machine)"},
        BadCase{"\"screen\": {", "\"hives\": [\"C:\\\\WINDOWS\\\\a.exe\"], \"screen\": {",
                R"(^machine\.json: hives: must be an object)"},
        BadCase{"\"screen\": {", "\"hives\": {\"HKEY_LOCAL_MACHINE\\\\SOFTWARE\": \"C:\\\\WINDOWS\\\\system32\\\\drivers\\\\etc\\\\hosts\"}, \"screen\": {",
                R"(^machine\.json: hives\["HKEY_LOCAL_MACHINE\\SOFTWARE"\]: C:\\WINDOWS\\system32\\drivers\\etc\\hosts: .*hosts: not a registry hive file)"},
        // Numbers too large for any field, and keys named twice, name their field too.
        BadCase{"\"width\": 800", "\"width\": 1e400", R"(^machine\.json: screen\.width: the number is too large$)"},
        BadCase{"\"process\": 42", "\"process\": -1e999", R"(^machine\.json: locks\[0\]\.process: the number is too large$)"},
        BadCase{"[\"readonly\", \"hidden\"]", "[\"readonly\", 9e999]", R"(^machine\.json: attributes\.C:\\WINDOWS\\a\.exe\[1\]: the number is too large$)"},
        BadCase{"\"dpi\": 120", "\"dpi\": 99999999999999999999999", R"(^machine\.json: screen\.dpi: the number is out of range \(48 to 768\)$)"},
        BadCase{"\"format\": 1", "\"format\": 18446744073709551615", R"(^machine\.json: format: 18446744073709551615 is out of range \(1 to 1\)$)"},
        BadCase{"\"privileges\"", "\"screen\": {}, \"privileges\"", R"(^machine\.json: screen: named twice)"},
        BadCase{"\"dpi\": 120", "\"dpi\": 120, \"dpi\": 96", R"(^machine\.json: screen\.dpi: named twice)"},
        BadCase{"\"kind\": \"read\"", "\"kind\": \"read\", \"kind\": \"read\"", R"(^machine\.json: locks\[0\]\.kind: named twice)"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(MachineLoadTest, RefusesABrokenRegistryNamingItsLine) {
    const BuiltMachine built = MachineBuilder().Build();
    WriteText(built.folder() / kRegistryFile, "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software]\r\n\"a\"=hex:zz\r\n");
    const auto loaded = Machine::Load(built.folder());
    ASSERT_FALSE(loaded);
    EXPECT_TRUE(std::regex_search(loaded.error(), std::regex(R"(^registry\.reg: line 4)"))) << loaded.error();
}

// Removing machine.json from an otherwise complete folder isolates the error for the missing file.
TEST(MachineLoadTest, RefusesAFolderWithoutMachineFile) {
    const BuiltMachine built = MachineBuilder().Build();
    std::filesystem::remove(built.folder() / kMachineFile);
    const auto loaded = Machine::Load(built.folder());
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error().find("machine.json: cannot read"), std::string::npos) << loaded.error();
}

// What is loaded is what was written: the settings survive a save and a load.
TEST(MachineLoadTest, SettingsSurviveSaveAndLoad) {
    const BuiltMachine built = MachineBuilder().Build();
    WriteText(built.folder() / kMachineFile, kGood);
    auto first = Machine::Load(built.folder());
    ASSERT_TRUE(first) << first.error();
    // Refers into first, which stays alive to the end, so m can still be compared after the second
    // load.
    const Machine& m = **first;
    EXPECT_EQ(m.profile().family, Family::Nt5);
    EXPECT_EQ(m.screen().dpi, 120);
    ASSERT_EQ(m.locks().size(), 1u);
    EXPECT_EQ(m.locks()[0].process, 42u);
    // kGood names SeDebugPrivilege, so this lower-case query passing shows that privilege names
    // are matched regardless of case.
    EXPECT_TRUE(m.HoldsPrivilege("sedebugprivilege"));
    // kGood's attribute key is written in a different case, so finding it here shows that
    // attribute paths match regardless of case.
    EXPECT_EQ(m.config().attributes.at("c:\\windows\\A.EXE"),
              win::FILE_ATTRIBUTE_READONLY | win::FILE_ATTRIBUTE_HIDDEN);
    // The first save writes machine.json in the program's own layout, which may differ from
    // kGood's formatting. That saved text is the reference for the second save.
    ASSERT_TRUE((*first)->SaveConfig());
    const std::string saved = ReadText(built.folder() / kMachineFile);
    auto second = Machine::Load(built.folder());
    ASSERT_TRUE(second) << second.error();
    ASSERT_TRUE((*second)->SaveConfig());
    // Saving, loading and saving again gives identical text, so nothing is lost or reordered on
    // the way through.
    EXPECT_EQ(ReadText(built.folder() / kMachineFile), saved);
    // The maps are compared as well, since two texts can be equal only because both are missing
    // the same entries.
    EXPECT_EQ((*second)->config().attributes, m.config().attributes);
    EXPECT_EQ((*second)->profile().environment, m.profile().environment);
}

} // namespace
} // namespace platform
