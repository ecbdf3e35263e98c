// The registry files of another project's test suite (data/README.md), read as the registry
// editor reads them.
#include "platform/registry/reg_file.h"
#include "tests/platform/registry/registry_test_util.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace platform {
namespace {

using testing::Bytes;
using testing::DataText;
using testing::PeerFile;

// Uses EXPECT and not ASSERT, so a missing or failing file is reported and the test goes on with
// whatever the import left in the tree. `notes` collects remarks about irregular lines when given.
RegistryTree Load(const std::string& name, std::vector<std::string>* notes = nullptr) {
    RegistryTree tree;
    const auto file = PeerFile(name);
    // PeerFile gives an empty path when the file is not there.
    EXPECT_FALSE(file.empty()) << name << " is missing";
    const auto result = ImportRegFile(tree, file, notes);
    EXPECT_TRUE(result.ok()) << name << ": " << result.error();
    return tree;
}

// Looks only under HKEY_CURRENT_USER. It throws instead of returning null, so a missing key fails
// the test rather than being dereferenced.
const RegKey& Key(const RegistryTree& tree, std::string_view path) {
    const RegKey* key = tree.currentUser.FindPath(path);
    if (!key) throw std::runtime_error("no key " + std::string(path));
    return *key;
}

// Value names in the order the key holds them, which is the order the checks below expect.
std::vector<std::string> ValueNames(const RegKey& key) {
    std::vector<std::string> names;
    for (const RegValue& value : key.values())
        names.push_back(value.name);
    return names;
}

class PeerFileRoundTrip : public ::testing::TestWithParam<const char*> {};

// Loads the file, exports it in the 5.00 format and imports that export. The reimported tree must
// have the same content, and exporting it again must give the same text byte for byte.
TEST_P(PeerFileRoundTrip, LoadsAndSurvivesTheFiveHundredFormat) {
    const RegistryTree tree = Load(GetParam());
    const std::string exported = ExportRegFile(tree, RegFormat::Regedit5);
    RegistryTree copy;
    const auto result = ImportRegFile(copy, Bytes(exported));
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_TRUE(SameContent(copy, tree));
    EXPECT_EQ(ExportRegFile(copy, RegFormat::Regedit5), exported);
}

INSTANTIATE_TEST_SUITE_P(AllPeerFiles, PeerFileRoundTrip,
                         ::testing::Values("simple-regedit4.reg", "simple-regedit5.reg",
                                           "complex-regedit4.reg", "complex-regedit5.reg",
                                           "multi-sz-separation-regedit4.reg",
                                           "multi-sz-separation-regedit5.reg",
                                           "japanese-regedit5.reg", "repetition-regedit5.reg",
                                           "irregular-regedit5.reg"));

class BothEditions : public ::testing::TestWithParam<const char*> {};

// The same registry saved by both editions of the editor must load as the same tree: the
// 5.00 edition's UTF-16 string bytes become the A calls' single-byte ones.
TEST_P(BothEditions, GiveTheSameTree) {
    const std::string stem = GetParam();
    EXPECT_TRUE(SameContent(Load(stem + "-regedit4.reg"), Load(stem + "-regedit5.reg")));
}

INSTANTIATE_TEST_SUITE_P(Pairs, BothEditions,
                         ::testing::Values("simple", "complex", "multi-sz-separation"));

// The default value has the empty name and comes first. Its string data keeps the terminating NUL,
// hence the length of 8.
TEST(PeerFiles, SimpleFileSetsAndRemoves) {
    const RegistryTree tree = Load("simple-regedit5.reg");
    const RegKey& key = Key(tree, "Software\\regashii\\simple");
    EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"", "sz-a", "dword-1", "binary-a"}));
    EXPECT_EQ(DataText(*key.FindValue("")), std::string("default\0", 8));
    EXPECT_EQ(key.FindValue("dword-1")->type, kRegDword);
    EXPECT_EQ(key.FindValue("dword-1")->data, (std::vector<std::uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(key.FindValue("binary-a")->type, kRegBinary);
}

TEST(PeerFiles, ComplexFileKeepsTypesAndEscapes) {
    const RegistryTree tree = Load("complex-regedit5.reg");
    const RegKey& key = Key(tree, "Software\\regashii\\complex");
    // The value name is stored with its backslash and quote unescaped.
    const RegValue* special = key.FindValue("sz-sp\\ec\"ial");
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(DataText(*special), std::string("sp\\ec\"ial\0", 10));
    EXPECT_EQ(key.FindValue("multi-sz-a-b")->type, kRegMultiSz);
    // Each string of the multi-string ends in a NUL, and one more NUL ends the list: 5 bytes for
    // "a" and "b".
    EXPECT_EQ(DataText(*key.FindValue("multi-sz-a-b")), std::string("a\0b\0\0", 5));
    EXPECT_EQ(key.FindValue("qword-255")->type, kRegQword);
    // The QWORD 255 is stored little-endian in 8 bytes.
    EXPECT_EQ(key.FindValue("qword-255")->data,
              (std::vector<std::uint8_t>{0xff, 0, 0, 0, 0, 0, 0, 0}));
}

// Key and value names keep their exact non-ASCII characters. String data is kept as single bytes,
// where a character outside the code page becomes '?'. The original UTF-16 bytes are kept in
// unicodeData.
TEST(PeerFiles, JapaneseNamesStayExactAndDataShowsTheDefaultCharacter) {
    const RegistryTree tree = Load("japanese-regedit5.reg");
    const RegKey& key = Key(tree, "Software\\regashii\\\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
    const RegValue* sz = key.FindValue("sz-\xE3\x81\x82");
    ASSERT_NE(sz, nullptr);
    EXPECT_EQ(DataText(*sz), std::string("?\0", 2));
    ASSERT_TRUE(sz->unicodeData.has_value());
    // The original UTF-16 code unit, low byte first, followed by the two bytes of its terminating
    // NUL.
    EXPECT_EQ(*sz->unicodeData, (std::vector<std::uint8_t>{0x42, 0x30, 0, 0}));
    // Each of the two strings became one '?', with the multi-string's NULs kept.
    EXPECT_EQ(DataText(*key.FindValue("multi-sz-2")), std::string("?\0?\0\0", 5));
}

TEST(PeerFiles, RepeatedKeysAndValuesFollowTheLastWord) {
    const RegistryTree tree = Load("repetition-regedit5.reg");
    const RegKey& key = Key(tree, "Software\\regashii\\repeated-key");
    // The key was deleted and created again, so it takes the spelling of the last creation.
    EXPECT_EQ(key.name(), "repeated-kEy") << "re-created after the deletion";
    EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"bar", "baz"}));
    const RegKey& values = Key(tree, "Software\\regashii\\repeated-value");
    // The value set several times keeps the spelling of its last setting and only its last data.
    EXPECT_EQ(ValueNames(values), (std::vector<std::string>{"fOo"}));
    EXPECT_EQ(DataText(values.values()[0]), std::string("3\0", 2));
}

TEST(PeerFiles, IrregularFileLoadsAsTheEditorReadsIt) {
    std::vector<std::string> notes;
    const RegistryTree tree = Load("irregular-regedit5.reg", &notes);
    // The last ']' ends the key name; the empty part of "regashii\\irre" is passed over.
    const RegKey& key = Key(tree, "Software\\regashii\\irre]\";gular");
    EXPECT_EQ(ValueNames(key),
              (std::vector<std::string>{
                  "", "dword", "sz-line-break", "hex-continuations", "semi;colons",
                  "hex-continuations-with-long-name " + std::string(44, '.') + " end"}));
    EXPECT_EQ(key.FindValue("dword")->type, kRegDword);
    // This irregular DWORD line loads as a single zero byte, not four bytes.
    EXPECT_EQ(key.FindValue("dword")->data, (std::vector<std::uint8_t>{0}));
    // A line break inside the quoted data is kept in the string.
    EXPECT_EQ(DataText(*key.FindValue("sz-line-break")), std::string("a\nb\0", 4));
    EXPECT_EQ(key.FindValue("hex-continuations")->data, (std::vector<std::uint8_t>{0, 1, 2}));
    EXPECT_EQ(DataText(*key.FindValue("semi;colons")), std::string("and\"quotes;\0", 12));
    // The hex data continued over several lines joins into 32 bytes, the last of which is 0x1f.
    EXPECT_EQ(key.values().back().data.size(), 32u);
    EXPECT_EQ(key.values().back().data[31], 0x1f);
    // Exactly one note is written, and it begins with the line number where the reader met the
    // irregular line.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].rfind("line 11: ", 0), 0u) << notes[0];
}

} // namespace
} // namespace platform
