// Hive files read and written through hivex, checked with hivex's own tools (hivexml, hivexget,
// hivexsh) as the independent reader.
#include "platform/registry/hive_file.h"
#include "platform/registry/hive_set.h"
#include "platform/support/write_faults.h"
#include "tests/platform/registry/hive_test_util.h"
#include "tests/platform/registry/registry_test_util.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace platform {
namespace {

using testing::Bytes;
using testing::CommandOutput;
using testing::CopyHive;
using testing::MakeHive;
using testing::Quoted;
using testing::ScratchFolder;

// Reads the whole file as raw bytes. A missing file gives an empty string.
std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// hivexml's view of a hive without where the records lie in the file (a change moves them).
std::string HivexXml(const std::filesystem::path& file) {
    const std::string xml = CommandOutput("hivexml " + Quoted(file));
    // The non-greedy match removes each byte_runs element on its own, so everything between two of
    // them is kept.
    return std::regex_replace(xml, std::regex("<byte_runs>.*?</byte_runs>"), "");
}

// Encodes each UTF-16 unit low byte first. For example, u'A' (0x0041) gives 0x41, 0x00.
std::vector<std::uint8_t> Utf16(std::u16string_view text) {
    std::vector<std::uint8_t> out;
    for (char16_t c : text) {
        out.push_back(static_cast<std::uint8_t>(c & 0xFF));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return out;
}

// What our own reader finds in the file.
void ExpectHolds(const std::filesystem::path& file, const RegKey& contents) {
    // Reads the file back with the project's own reader and compares it with `contents` by
    // content.
    auto reread = ReadHive(file);
    ASSERT_TRUE(reread.ok()) << reread.error();
    EXPECT_TRUE(SameContent(*reread, contents));
}

TEST(HiveFileTest, AHiveWindowsWroteOpensWithItsNamesAsWindowsWroteThem) {
    auto hive = ReadHive(testing::TestHive("windows_xp_names"));
    ASSERT_TRUE(hive.ok()) << hive.error();
    // The name has an explicit length of 8 because a C string would end at the embedded NUL.
    const RegKey* zero = hive->FindSubkey(std::string("zero\0key", 8));
    ASSERT_NE(zero, nullptr) << "a NUL inside a name is part of it";
    EXPECT_NE(zero->FindValue(std::string("zero\0val", 8)), nullptr);
    const RegKey* weird = hive->FindSubkey("weird\u2122");
    ASSERT_NE(weird, nullptr);
    const RegValue* symbols = weird->FindValue("symbols $\u00a3\u20a4\u20a7\u20ac");
    ASSERT_NE(symbols, nullptr);
    EXPECT_EQ(symbols->type, kRegDword);
    EXPECT_EQ(symbols->data, (std::vector<std::uint8_t>{0, 0, 0, 0}));
    // The stored key is spelled in lower case (see the hivexml check below), so this lookup also
    // tests case-insensitive matching of non-ASCII letters.
    EXPECT_NE(hive->FindSubkey("ABCD_\u00c4\u00d6\u00dc\u00df"), nullptr) << "found without regard to case";
}

TEST(HiveFileTest, ChangingOneValueOfAHiveWindowsWroteLeavesEverythingElseAsItWas) {
    ScratchFolder folder;
    const auto file = CopyHive("windows_xp_names", folder / "windows_xp_names");
    const std::string before = HivexXml(file);
    // hivexml shows the DWORD value as value="0" before the change. The replace below depends on
    // finding exactly this text.
    ASSERT_NE(before.find("key=\"abcd_äöüß\" value=\"0\""), std::string::npos) << before;

    auto held = ReadHive(file);
    ASSERT_TRUE(held.ok()) << held.error();
    // A deep copy is changed, so *held still describes what is on disk. WriteHiveChanges gets both
    // the tree as read and the tree as wanted.
    RegKey changed = CopyKey(*held);
    // Sets the DWORD to 7, stored little-endian as {7, 0, 0, 0}.
    changed.FindSubkey("abcd_äöüß")->SetValue({"abcd_äöüß", kRegDword, {7, 0, 0, 0}, {}});
    const Result<void> written = WriteHiveChanges(file, *held, changed, Durability::Scratch);
    ASSERT_TRUE(written.ok()) << written.error();

    // The only difference expected in the whole hivexml dump, record offsets aside, is that one
    // value going from 0 to 7.
    std::string expected = before;
    expected.replace(expected.find("key=\"abcd_äöüß\" value=\"0\""),
                     std::string("key=\"abcd_äöüß\" value=\"0\"").size(),
                     "key=\"abcd_äöüß\" value=\"7\"");
    EXPECT_EQ(HivexXml(file), expected);
    ExpectHolds(file, changed);
}

TEST(HiveFileTest, AHiveMadeFromMinimalReadsBackInHivexsTools) {
    ScratchFolder folder;
    RegKey contents;
    RegKey& run = contents.EnsurePath("Microsoft\\Windows\\CurrentVersion\\Run");
    RegValue wide{"Wide", kRegSz, {}, {}};
    // The string data gets an explicit terminating NUL unit, as REG_SZ data carries one.
    SetUnicodeData(wide, Utf16(std::u16string(u"C:\\\u3042\\x.exe") + u'\0'));
    run.SetValue(std::move(wide));
    // The 21 bytes include the trailing NUL, which the string length must count for it to be kept.
    run.SetValue({"Plain", kRegSz, Bytes(std::string("C:\\WINDOWS\\caf\xe9.exe\0", 21)), {}});
    run.SetValue({"Count", kRegDword, {0x2A, 0, 0, 0}, {}});
    run.SetValue({"Blob", kRegBinary, {0xDE, 0xAD, 0xBE, 0xEF}, {}});
    run.SetValue({"Odd", 0x00100000, {1, 2, 3}, {}}); // a type of some program's own
    contents.EnsurePath("Caf\u00e9\\Deeper");
    const auto file = folder / "software";
    MakeHive(file, contents);

    EXPECT_EQ(CommandOutput("hivexget " + Quoted(file) + " 'Microsoft\\Windows\\CurrentVersion\\Run' Plain"),
              "C:\\WINDOWS\\café.exe\n");
    EXPECT_EQ(CommandOutput("hivexget " + Quoted(file) + " 'Microsoft\\Windows\\CurrentVersion\\Run' Wide"),
              "C:\\\u3042\\x.exe\n");
    // 0x2A stored little-endian; hivexget prints a DWORD in decimal, so "42".
    EXPECT_EQ(CommandOutput("hivexget " + Quoted(file) + " 'Microsoft\\Windows\\CurrentVersion\\Run' Count"),
              "42\n");
    // printf feeds hivexsh a script: cd into Run, list its values, cd into the non-ASCII key, list
    // its subkeys. Each backslash is doubled once for printf and once for the C++ literal.
    const std::string listed = CommandOutput("printf 'cd Microsoft\\\\Windows\\\\CurrentVersion\\\\Run\\nlsval\\n"
                                             "cd \\\\Café\\nls\\n' | hivexsh " + Quoted(file));
    // hivexsh writes REG_BINARY, which is type 3, as hex(3) bytes.
    EXPECT_NE(listed.find("\"Blob\"=hex(3):de,ad,be,ef"), std::string::npos) << listed;
    EXPECT_NE(listed.find("\"Count\"=dword:0000002a"), std::string::npos) << listed;
    EXPECT_NE(listed.find("Deeper"), std::string::npos) << listed;

    ExpectHolds(file, contents);
}

TEST(HiveFileTest, DeletedKeysAndValuesAreGoneForHivexToo) {
    ScratchFolder folder;
    RegKey contents;
    contents.EnsurePath("Services\\evil\\Enum");
    contents.EnsurePath("Services\\good").SetValue({"Start", kRegDword, {2, 0, 0, 0}, {}});
    RegKey& run = contents.EnsurePath("Run");
    run.SetValue({"evil", kRegSz, Bytes(std::string("evil.exe\0", 9)), {}});
    run.SetValue({"good", kRegSz, Bytes(std::string("good.exe\0", 9)), {}});
    const auto file = folder / "system";
    MakeHive(file, contents);
    const std::string before = HivexXml(file);

    RegKey after = CopyKey(contents);
    after.FindSubkey("Services")->RemoveSubkey("evil");
    after.FindSubkey("Run")->RemoveValue("evil");
    const Result<void> written = WriteHiveChanges(file, contents, after, Durability::Scratch);
    ASSERT_TRUE(written.ok()) << written.error();

    // hivexget exits with status 1 when the value is missing. `echo $?` turns that status into the
    // output compared here.
    EXPECT_EQ(CommandOutput("hivexget " + Quoted(file) + " Run evil >/dev/null 2>&1; echo $?"), "1\n");
    EXPECT_EQ(CommandOutput("hivexget " + Quoted(file) + " Run good"), "good.exe\n");
    EXPECT_EQ(CommandOutput("hivexget " + Quoted(file) + " 'Services\\evil' 2>/dev/null; echo $?"), "1\n");
    EXPECT_EQ(CommandOutput("hivexget " + Quoted(file) + " 'Services\\good' Start"), "2\n");
    // The name "evil" was in the hive before the write and must appear nowhere in the dump after
    // it, in keys, values or data.
    EXPECT_NE(before.find("evil"), std::string::npos);
    EXPECT_EQ(HivexXml(file).find("evil"), std::string::npos);
}

// `bytes` is passed as the last field of the injected fault, such as the 4096 of disk full or the
// 100 of a crash.
struct FaultCase {
    const char* what;
    WriteFaultKind kind;
    std::uint64_t bytes;
};

class HiveWriteFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(HiveWriteFault, LeavesTheHiveFileAsItWas) {
    ScratchFolder folder;
    RegKey contents;
    contents.EnsurePath("Run").SetValue({"a", kRegSz, Bytes(std::string("a.exe\0", 6)), {}});
    const auto file = folder / "software";
    MakeHive(file, contents);
    const std::string before = FileBytes(file);
    RegKey after = CopyKey(contents);
    after.FindSubkey("Run")->RemoveValue("a");
    after.EnsurePath("New");
    {
        // The fault applies only to writes to the file named "software" and only while this scope
        // lasts. The checks after the block read the file with no fault active.
        ScopedWriteFault fault({GetParam().kind, "software", 0, GetParam().bytes});
        const Result<void> written = WriteHiveChanges(file, contents, after, Durability::Scratch);
        ASSERT_FALSE(written.ok());
        // The error text must name the hive file's full path.
        EXPECT_NE(written.error().find(file.string()), std::string::npos) << written.error();
    }
    // A failed write must leave every byte of the file as it was, and the file must still read
    // back as the old contents.
    EXPECT_EQ(FileBytes(file), before);
    ExpectHolds(file, contents);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HiveWriteFault,
                         ::testing::Values(FaultCase{"write fails", WriteFaultKind::Fail, 0},
                                           FaultCase{"disk full", WriteFaultKind::DiskFull, 4096},
                                           FaultCase{"crash", WriteFaultKind::Crash, 100}));

// One way of damaging the bytes of a good hive before writing them to a file.
struct Damage {
    const char* what;
    std::function<void(std::string&)> apply;
};

class DamagedHive : public ::testing::TestWithParam<Damage> {};

// Each damaged file must be refused, with an error naming the file, and no partial tree is
// returned.
TEST_P(DamagedHive, IsRefusedNamingTheFile) {
    ScratchFolder folder;
    std::string bytes = FileBytes(testing::TestHive("windows_xp_names"));
    GetParam().apply(bytes);
    const auto file = folder / "NTUSER.DAT";
    std::ofstream(file, std::ios::binary) << bytes;
    auto hive = ReadHive(file);
    ASSERT_FALSE(hive.ok());
    EXPECT_NE(hive.error().find(file.string()), std::string::npos) << hive.error();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedHive,
    ::testing::Values(Damage{"truncated header", [](std::string& b) { b.resize(100); }},
                      Damage{"no hive at all", [](std::string& b) { b.assign("REGEDIT4\r\n"); }},
                      Damage{"bad magic", [](std::string& b) { b.replace(0, 4, "gerf"); }},
                      Damage{"empty", [](std::string& b) { b.clear(); }}),
    [](const ::testing::TestParamInfo<Damage>& info) {
        // Test names may not contain spaces, so "truncated header" becomes "truncated_header".
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Mounts one hive into a registry tree and checks that the changes saved later go into the hive
// file. The unchanged original is kept, once, as a backup.
TEST(HiveSetTest, KeepsTheOriginalOnceAndTheRestOutsideTheHives) {
    ScratchFolder folder;
    RegKey software;
    software.EnsurePath("Microsoft\\Windows\\CurrentVersion\\Run")
        .SetValue({"evil", kRegSz, Bytes(std::string("evil.exe\0", 9)), {}});
    MakeHive(folder / "software", software);
    const std::string original = FileBytes(folder / "software");
    RegistryTree tree;
    tree.localMachine.EnsurePath("HARDWARE\\DESCRIPTION");
    HiveSet hives;
    ASSERT_TRUE(hives.Mount(tree, "HKEY_LOCAL_MACHINE\\SOFTWARE", folder / "software").ok());
    // The same key in another case counts as the same key, so a second mount there is refused.
    EXPECT_FALSE(hives.Mount(tree, "HKEY_LOCAL_MACHINE\\software", folder / "software").ok())
        << "a key held twice";
    EXPECT_FALSE(hives.Mount(tree, "HKEY_USERS\\S-1-5-18", folder / "software").ok());

    // Outside gives a copy of the tree without the mounted keys: SOFTWARE is gone and HARDWARE
    // stays.
    const RegistryTree outside = hives.Outside(tree);
    EXPECT_EQ(outside.localMachine.FindSubkey("SOFTWARE"), nullptr);
    EXPECT_NE(outside.localMachine.FindSubkey("HARDWARE"), nullptr);

    ASSERT_TRUE(hives.Save(tree, folder / "backups", Durability::Scratch).ok());
    // A save with no changes creates no backup folder at all.
    EXPECT_FALSE(std::filesystem::exists(folder / "backups")) << "nothing changed, nothing kept";
    RegKey* run = tree.localMachine.FindPath("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
    run->RemoveValue("evil");
    ASSERT_TRUE(hives.Save(tree, folder / "backups", Durability::Scratch).ok());
    run->SetValue({"later", kRegDword, {1, 0, 0, 0}, {}});
    ASSERT_TRUE(hives.Save(tree, folder / "backups", Durability::Scratch).ok());
    // After two saves that changed something, the backup still holds the bytes from before the
    // first change, so later saves do not overwrite it.
    EXPECT_EQ(FileBytes(folder / "backups" / "software"), original) << "the hive before any change";
    // The live hive file holds the value added at the second save.
    EXPECT_EQ(CommandOutput("hivexget " + Quoted(folder / "software") +
                            " 'Microsoft\\Windows\\CurrentVersion\\Run' later"),
              "1\n");
}

} // namespace
} // namespace platform
