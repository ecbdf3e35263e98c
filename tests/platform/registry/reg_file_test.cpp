/*
 * Tests exporting a RegistryTree to .reg text in the REGEDIT4 and 5.00 editions and importing it
 * back. A sample tree carrying every value type and awkward names must survive export, import and
 * a second export byte for byte. Other tests pin the exact text layout and the wrapping of hex
 * data. They also cover refusal of malformed files naming the faulty line, the all-or-nothing rule
 * when a file is refused, and deletions on import. Lines the tree cannot hold as values must be
 * kept verbatim, and characters the code page lacks must be preserved. ImportRegFile's error
 * begins "line N: ", and the optional notes vector receives messages that name lines.
 */
#include "platform/registry/reg_file.h"
#include "tests/platform/registry/registry_test_util.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>

namespace platform {
namespace {

using testing::Bytes;
using testing::DataText;
using testing::Utf16File;

std::vector<std::uint8_t> Export(const RegistryTree& tree, RegFormat format) {
    // Returns the exported text as bytes, the form ImportRegFile takes, so an export can be fed
    // straight back or compared with another.
    return Bytes(ExportRegFile(tree, format));
}

// A tree with every kind of value and name the format has to carry.
RegistryTree SampleTree() {
    RegistryTree tree;
    RegKey& run = tree.localMachine.EnsurePath("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    run.SetValue(
        {"Updater", kRegSz, Bytes(std::string("C:\\WINDOWS\\SYSTEM\\ABC.EXE /run\0", 32)), {}});
    // A name and data holding quotes and backslashes force escaping in both directions.
    run.SetValue({"say \"hi\"\\", kRegSz, Bytes(std::string("q\"uo\\te\0", 9)), {}});
    // The first key's name holds ], ; and [. After the split at the backslash, its child is named
    // with a leading and a trailing space.
    RegKey& odd = tree.localMachine.EnsurePath("Software\\odd]name; [x\\ spaced ");
    // The default value, with an empty name, holds only a terminator.
    odd.SetValue({"", kRegSz, {0}, {}});
    odd.SetValue({"two lines", kRegSz, Bytes(std::string("a\r\nb\0", 5)), {}});
    // A REG_SZ without its terminating zero must come back without one, not with one added.
    odd.SetValue({"no zero", kRegSz, Bytes("abc"), {}});
    odd.SetValue({"expand", kRegExpandSz, Bytes(std::string("%windir%\\x\0", 11)), {}});
    odd.SetValue({"multi", kRegMultiSz, Bytes(std::string("a\0bc\0\0", 6)), {}});
    odd.SetValue({"dword", kRegDword, {0x78, 0x56, 0x34, 0x12}, {}});
    // A three-byte REG_DWORD cannot be written as dword: and has to survive in another form.
    odd.SetValue({"short dword", kRegDword, {1, 2, 3}, {}});
    odd.SetValue({"qword", kRegQword, {1, 2, 3, 4, 5, 6, 7, 8}, {}});
    odd.SetValue({"none", kRegNone, {}, {}});
    // A type number with no name in the format.
    odd.SetValue({"own type", 0x12345, {9}, {}});
    odd.SetValue({"empty binary", kRegBinary, {}, {}});
    std::vector<std::uint8_t> big;
    // Three hundred bytes of i*7 (wrapping at 256), under a 120-character name, make the hex data
    // span many lines.
    for (int i = 0; i < 300; ++i)
        big.push_back(static_cast<std::uint8_t>(i * 7));
    odd.SetValue({std::string(120, 'n'), kRegBinary, big, {}});
    // A UTF-8 value name whose data bytes are not valid UTF-8.
    odd.SetValue({"caf\xC3\xA9 \xE2\x82\xAC", kRegSz, Bytes(std::string("\xE9\x80\0", 3)), {}});
    // Keys without values, such as the chain under SYSTEM and Software\Empty under
    // HKEY_CURRENT_USER, must still be exported.
    tree.localMachine.EnsurePath("SYSTEM\\ControlSet001\\Services\\abc\\Enum");
    tree.currentUser.EnsurePath("Software\\Empty");
    return tree;
}

class RoundTrip : public ::testing::TestWithParam<RegFormat> {};

TEST_P(RoundTrip, ExportThenImportGivesTheSameTree) {
    const RegistryTree original = SampleTree();
    const auto file = Export(original, GetParam());
    RegistryTree copy;
    const auto result = ImportRegFile(copy, file);
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_TRUE(SameContent(copy, original));
    // Comparing the second export with the first also shows that import keeps key order, value
    // order and every byte the export depends on.
    EXPECT_EQ(Export(copy, GetParam()), file);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, RoundTrip,
                         ::testing::Values(RegFormat::Regedit4, RegFormat::Regedit5));

TEST(RegFile, ExportLooksLikeTheEditorsOwn) {
    RegistryTree tree;
    RegKey& key = tree.localMachine.EnsurePath("Software\\Tessaly\\Halvorn 2000");
    key.SetValue({"Installed Folder", kRegSz, Bytes(std::string("C:\\Halvorn\0", 11)), {}});
    key.SetValue({"Count", kRegDword, {0xff, 0, 0, 0}, {}});
    key.SetValue({"Path", kRegExpandSz, Bytes(std::string("a\0", 2)), {}});
    // Each ancestor key gets its own section even without values, and an empty HKEY_CURRENT_USER
    // is still written. Backslashes in string data are doubled, and the terminating zero is left
    // out of the quotes. A dword is eight lowercase hex digits. REG_EXPAND_SZ is written as hex(2)
    // bytes that include its zero.
    const std::string expected4 = "REGEDIT4\r\n\r\n"
                                  "[HKEY_LOCAL_MACHINE]\r\n\r\n"
                                  "[HKEY_LOCAL_MACHINE\\Software]\r\n\r\n"
                                  "[HKEY_LOCAL_MACHINE\\Software\\Tessaly]\r\n\r\n"
                                  "[HKEY_LOCAL_MACHINE\\Software\\Tessaly\\Halvorn 2000]\r\n"
                                  "\"Installed Folder\"=\"C:\\\\Halvorn\"\r\n"
                                  "\"Count\"=dword:000000ff\r\n"
                                  "\"Path\"=hex(2):61,00\r\n\r\n"
                                  "[HKEY_CURRENT_USER]\r\n\r\n";
    EXPECT_EQ(ExportRegFile(tree, RegFormat::Regedit4), expected4);

    // 5.00: the same text in UTF-16LE after a byte-order mark, string bytes in UTF-16.
    std::string text5 = expected4;
    // Apart from the encoding, only the header changes, plus hex(2) data, which is UTF-16 in 5.00.
    // So the two bytes 61,00 of "a" and its zero become four.
    text5.replace(0, 8, "Windows Registry Editor Version 5.00");
    text5.replace(text5.find("61,00"), 5, "61,00,00,00");
    EXPECT_EQ(Export(tree, RegFormat::Regedit5), Utf16File(text5));
}

TEST(RegFile, LongHexDataWrapsAndReadsBack) {
    RegistryTree tree;
    // At three characters per byte ("ab,"), 100 bytes cannot fit on one line.
    std::vector<std::uint8_t> bytes(100, 0xab);
    tree.currentUser.EnsureSubkey("k").SetValue({"v", kRegBinary, bytes, {}});
    const std::string file = ExportRegFile(tree, RegFormat::Regedit4);
    std::size_t longest = 0, start = 0;
    // Measures each line ending in CRLF. Text after the last CRLF is not counted.
    for (std::size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2) {
        longest = std::max(longest, end - start);
    }
    EXPECT_LE(longest, 80u);
    // A wrapped line ends with a comma and a backslash, and the next line begins with two spaces.
    EXPECT_NE(file.find(",\\\r\n  ab,"), std::string::npos);
}

// what names the case and its generated test, text is the whole file, and line is the 1-based line
// the error must name.
struct Malformed {
    const char* what;
    std::string text;
    int line;
};

class MalformedFile : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedFile, IsRefusedWithItsLineNumber) {
    RegistryTree tree;
    const auto result = ImportRegFile(tree, Bytes(GetParam().text));
    ASSERT_FALSE(result.ok());
    // rfind from position 0 can only match at the start, so this checks that the message begins
    // with "line N: ".
    EXPECT_EQ(result.error().rfind("line " + std::to_string(GetParam().line) + ": ", 0), 0u)
        << result.error();
}

const std::string kKey = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\x]\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedFile,
    ::testing::Values(
        Malformed{"empty file", "", 1}, Malformed{"unknown header", "REGEDIT5\r\n", 1},
        Malformed{"blank line before the header", "\r\nREGEDIT4\r\n", 1},
        Malformed{"text after the header", "REGEDIT4 please\r\n", 1},
        Malformed{"key without ']'", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\a\r\n", 3},
        Malformed{"unknown root", "REGEDIT4\r\n[HKLM\\Software]\r\n", 2},
        Malformed{"value before any key", "REGEDIT4\r\n\"a\"=\"b\"\r\n", 2},
        Malformed{"stray text", kKey + "\"a\"=\"b\"\r\nrubbish\r\n", 5},
        Malformed{"open name", kKey + "\"a=\"b\r\n", 4},
        Malformed{"no '='", kKey + "\"a\" \"b\"\r\n", 4},
        Malformed{"open string", kKey + "\"a\"=\"b\r\n", 4},
        Malformed{"text after string", kKey + "\"a\"=\"b\" c\r\n", 4},
        Malformed{"unknown data", kKey + "\"a\"=word:1\r\n", 4},
        Malformed{"bad hex byte", kKey + "\"a\"=hex:01,zz\r\n", 4},
        Malformed{"bad byte on a continuation", kKey + "\"a\"=hex:01,\\\r\n  02,123\r\n", 5},
        Malformed{"empty byte", kKey + "\"a\"=hex:01,,02\r\n", 4},
        Malformed{"bad hex type", kKey + "\"a\"=hex(xyz):01\r\n", 4},
        Malformed{"key name too long",
                  "REGEDIT4\r\n[HKEY_CURRENT_USER\\" + std::string(256, 'k') + "]\r\n", 2}),
    [](const ::testing::TestParamInfo<Malformed>& info) {
        // Test names may hold only letters, digits and underscores, so every other character of
        // what becomes an underscore.
        std::string name = info.param.what;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

TEST(RegFile, CutUtf16FileIsRefusedAtItsLastLine) {
    auto file = Utf16File("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\a]\r\n");
    file.push_back('x');
    RegistryTree tree;
    const auto result = ImportRegFile(tree, file);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().rfind("line 3: ", 0), 0u) << result.error();
}

TEST(RegFile, RefusedFileLeavesTheTreeUnchanged) {
    RegistryTree tree = SampleTree();
    const auto before = Export(tree, RegFormat::Regedit5);
    const std::string file = "REGEDIT4\r\n\r\n"
                             "[-HKEY_LOCAL_MACHINE\\Software\\Microsoft]\r\n\r\n"
                             "[HKEY_LOCAL_MACHINE\\SYSTEM]\r\n"
                             "\"new\"=dword:00000001\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Empty]\r\n"
                             "\"broken\"=hex:0g\r\n";
    const auto result = ImportRegFile(tree, Bytes(file));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().rfind("line 8: ", 0), 0u) << result.error();
    EXPECT_EQ(Export(tree, RegFormat::Regedit5), before);
}

TEST(RegFile, ImportMergesDeletesAndKeepsWhatTheEditorSkips) {
    RegistryTree tree = SampleTree();
    std::vector<std::string> notes;
    const std::string file =
        "REGEDIT4\r\n\r\n"
        "[-HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet001\\Services\\abc]\r\n"
        "[HKEY_USERS\\.DEFAULT\\Software]\r\n"
        "\"ignored\"=\"x\"\r\n"
        "[HKEY_LOCAL_MACHINE\\software\\microsoft\\windows\\currentversion\\run]\r\n"
        "\"Updater\"=-\r\n"
        "\"Added\"=\"%windir%\\\\abc.exe\" ; a comment\r\n"
        "\"Bad\"=dword:123456789\r\n";
    const auto result = ImportRegFile(tree, Bytes(file), &notes);
    ASSERT_TRUE(result.ok()) << result.error();
    // Deleting abc also removes its Enum subkey, while its parent Services stays.
    EXPECT_EQ(tree.localMachine.FindPath("SYSTEM\\ControlSet001\\Services\\abc"), nullptr);
    EXPECT_NE(tree.localMachine.FindPath("SYSTEM\\ControlSet001\\Services"), nullptr);
    const RegKey* run =
        tree.localMachine.FindPath("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->FindValue("Updater"), nullptr);
    ASSERT_NE(run->FindValue("Added"), nullptr);
    // The doubled backslash reads back as one, the comment after ; is dropped, and a terminating
    // zero is added: 16 characters plus the zero make 17 bytes.
    EXPECT_EQ(DataText(*run->FindValue("Added")), std::string("%windir%\\abc.exe\0", 17));
    EXPECT_EQ(run->FindValue("Bad"), nullptr);
    EXPECT_EQ(run->keptLines(), std::vector<std::string>{"\"Bad\"=dword:123456789"});
    // HKEY_USERS is not one of the tree's own roots, so its keys and values are held under a
    // separate root.
    ASSERT_NE(tree.FindOtherRoot("HKEY_USERS"), nullptr);
    EXPECT_NE(tree.FindOtherRoot("HKEY_USERS")->FindPath(".DEFAULT\\Software")->FindValue("ignored"),
              nullptr);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].rfind("line 9: ", 0), 0u) << notes[0];
}

TEST(RegFile, FiveHundredTextKeepsCharactersOutsideTheCodePage) {
    // "日本" as a key, "あ" as data: the A calls see '?', the 5.00 file gets them back.
    const std::string text = "Windows Registry Editor Version 5.00\r\n\r\n"
                             "[HKEY_CURRENT_USER\\\xE6\x97\xA5\xE6\x9C\xAC]\r\n"
                             "\"a\"=\"\xE3\x81\x82 and \xF0\x9F\x98\x80\"\r\n"
                             "\"b\"=\"\xE3\x81\x84\"\r\n\r\n";
    RegistryTree tree;
    ASSERT_TRUE(ImportRegFile(tree, Utf16File(text)).ok());
    const RegKey* key = tree.currentUser.FindSubkey("\xE6\x97\xA5\xE6\x9C\xAC");
    ASSERT_NE(key, nullptr);
    // Each of the two characters outside the code page reads as a single '?' through the A calls.
    EXPECT_EQ(DataText(*key->FindValue("a")), std::string("? and ?\0", 8));
    // The key is stored under its real name, not under the question marks the A calls would show.
    EXPECT_EQ(tree.currentUser.FindSubkey("??"), nullptr);

    const auto again = Export(tree, RegFormat::Regedit5);
    const auto smiley = Utf16File("\xF0\x9F\x98\x80");
    // Skipping the two bytes of Utf16File's byte-order mark leaves only the character's own UTF-16
    // units, which the re-export must contain.
    EXPECT_NE(std::search(again.begin(), again.end(), smiley.begin() + 2, smiley.end()),
              again.end());
    RegistryTree copy;
    ASSERT_TRUE(ImportRegFile(copy, again).ok());
    EXPECT_TRUE(SameContent(copy, tree));
}

} // namespace
} // namespace platform

namespace platform {
namespace {

// A 5.00 export in the editor's own layout (wrapped hex(2) and hex(7) data, keys of roots the
// machine does not hold) loads with the strings the A calls expect.
TEST(RegFile, EditorStyleExportLoads) {
    RegistryTree tree;
    std::vector<std::string> notes;
    // PeerFile reads a .reg file kept beside the test.
    const auto result = ImportRegFile(tree, testing::PeerFile("export-regedit5.reg"), &notes);
    ASSERT_TRUE(result.ok()) << result.error();
    const RegKey* run =
        tree.localMachine.FindPath("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    ASSERT_NE(run, nullptr);
    const RegValue* health = run->FindValue("SecurityHealth");
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->type, kRegExpandSz);
    EXPECT_EQ(DataText(*health),
              std::string("%windir%\\system32\\SecurityHealthSystray.exe\0", 44));
    EXPECT_EQ(DataText(*run->FindValue("Tools User Process")),
              std::string("\"C:\\Program Files\\Vendor\\Tools\\toolsd.exe\" -n usr\0", 50));
    // A key that has no values in the file is still created.
    EXPECT_NE(
        tree.localMachine.FindPath("Software\\Microsoft\\Windows\\CurrentVersion\\RunServices"),
        nullptr);
    const RegKey* tcpip =
        tree.localMachine.FindPath("SYSTEM\\ControlSet001\\Services\\Tcpip\\Parameters");
    ASSERT_NE(tcpip, nullptr);
    // Domains comes from wrapped hex(7) data and keeps the double zero that ends a REG_MULTI_SZ.
    EXPECT_EQ(DataText(*tcpip->FindValue("Domains")), std::string("corp.example\0example\0\0", 22));
    EXPECT_EQ(tcpip->FindValue("DhcpClassIdBin")->data.size(), 40u);
    const RegValue* currency =
        tree.currentUser.FindPath("Control Panel\\International")->FindValue("sCurrency");
    // A character the code page holds is stored as its single code-page byte, so it needs no
    // Unicode form.
    EXPECT_EQ(DataText(*currency), std::string("\x80\0", 2));
    EXPECT_FALSE(currency->unicodeData.has_value()) << "the euro sign is in the code page";
    // Keys of HKEY_CLASSES_ROOT stay under that root and are not folded into HKEY_LOCAL_MACHINE.
    EXPECT_EQ(tree.localMachine.FindSubkey(".reg"), nullptr);
    // No line of this file had to be kept rather than applied.
    EXPECT_TRUE(notes.empty());
    // The keys of HKEY_CLASSES_ROOT and HKEY_USERS are held for the save, apart from the
    // program's roots.
    ASSERT_EQ(tree.otherRoots.size(), 2u);
    EXPECT_EQ(tree.otherRoots[0]->name(), "HKEY_CLASSES_ROOT");
    EXPECT_NE(tree.otherRoots[0]->FindPath(".reg\\ShellNew"), nullptr);
    EXPECT_EQ(tree.otherRoots[1]->name(), "HKEY_USERS");
}

} // namespace
} // namespace platform

namespace platform {
namespace {

// What becomes of a line the tree cannot hold as a value: the file is refused (its line and
// the reason named), the line is kept as written for the next save, or it is a value.
enum class Outcome { Refused, Kept, Value };

// what names the case and its generated test. The outcome decides which half of the test runs.
struct OddLine {
    const char* what;
    std::string lines; // after "[HKEY_LOCAL_MACHINE\Software\x]" on line 3
    Outcome outcome;
    const char* reason = ""; // Refused: part of the message
};

class OddLines : public ::testing::TestWithParam<OddLine> {};

const std::string kOddHead = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\x]\r\n\"keep\"=\"me\"\r\n";

TEST_P(OddLines, AreRefusedOrComeBackUnchangedAfterASave) {
    const OddLine& odd = GetParam();
    RegistryTree tree;
    const auto result = ImportRegFile(tree, Bytes(kOddHead + odd.lines));
    if (odd.outcome == Outcome::Refused) {
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().rfind("line 5: ", 0), 0u) << result.error();
        // Both the line number and the reason must appear in the message.
        EXPECT_NE(result.error().find(odd.reason), std::string::npos) << result.error();
        return;
    }
    ASSERT_TRUE(result.ok()) << result.error();
    RegKey* key = tree.localMachine.FindPath("Software\\x");
    ASSERT_NE(key, nullptr);
    // A Kept line must not also show up as a value named odd, and a Value line must.
    EXPECT_EQ(key->FindValue("odd") != nullptr, odd.outcome == Outcome::Value);

    // A save after the program changed something else: every line of the file is still there,
    // byte for byte (the 5.00 text is the same text in UTF-16).
    key->RemoveValue("keep");
    const std::string saved = ExportRegFile(tree, RegFormat::Regedit4);
    std::string expected = odd.lines;
    // A Value line is saved in canonical form: dword:000 reads as 0 and is written with eight
    // digits.
    if (odd.outcome == Outcome::Value) expected = "\"odd\"=dword:00000000\r\n";
    std::size_t start = 0;
    for (std::size_t end; (end = expected.find("\r\n", start)) != std::string::npos; start = end + 2) {
        // Wrapping each expected line in CRLFs matches whole lines only. An empty expected line
        // would match any blank line, so it is skipped.
        const std::string line = "\r\n" + expected.substr(start, end - start) + "\r\n";
        if (line != "\r\n\r\n") EXPECT_NE(saved.find(line), std::string::npos) << line << "in\n" << saved;
    }
    // The removed value must be gone, which shows the save reflects the change.
    EXPECT_EQ(saved.find("\"keep\""), std::string::npos);
    RegistryTree again;
    // The REGEDIT4 export, relabelled as 5.00 and turned into UTF-16, must import to the same
    // content, kept lines included.
    ASSERT_TRUE(ImportRegFile(again, Utf16File(ExportRegFile(tree, RegFormat::Regedit4).replace(
                                         0, 8, "Windows Registry Editor Version 5.00")))
                    .ok());
    EXPECT_TRUE(SameContent(again, tree));
}

// dword:000 is a value when its line ends with CRLF, but is refused as cut short when the file
// ends right after it. A nine-digit dword is kept, not refused. The cases for other roots define
// no value named odd, so they pass as Kept once each of their lines comes back in the save.
INSTANTIATE_TEST_SUITE_P(
    Cases, OddLines,
    ::testing::Values(
        OddLine{"dword of letters", "\"odd\"=dword:zz\r\n", Outcome::Kept},
        OddLine{"dword of nine digits", "\"odd\"=dword:123456789\r\n", Outcome::Kept},
        OddLine{"dword without digits", "\"odd\"=dword:\r\n", Outcome::Kept},
        OddLine{"dword with a backslash", "\"odd\"=dword:00000000\\\r\n", Outcome::Kept},
        OddLine{"dword of three digits", "\"odd\"=dword:000\r\n", Outcome::Value},
        OddLine{"keys of HKEY_USERS",
                "\r\n[HKEY_USERS\\.DEFAULT\\Software\\y]\r\n\"v\"=\"w\"\r\n\"n\"=dword:zz\r\n",
                Outcome::Kept},
        OddLine{"keys of HKEY_CLASSES_ROOT",
                "\r\n[HKEY_CLASSES_ROOT\\.txt]\r\n@=\"txtfile\"\r\n\"b\"=hex:01,02\r\n",
                Outcome::Kept},
        OddLine{"keys of HKEY_CURRENT_CONFIG",
                "\r\n[HKEY_CURRENT_CONFIG\\System]\r\n\"n\"=dword:00000001\r\n", Outcome::Kept},
        OddLine{"hex byte of one digit", "\"odd\"=hex:00,0\r\n", Outcome::Refused, "\"0\" is not a hex byte"},
        OddLine{"continuation at the end", "\"odd\"=hex:00,\\", Outcome::Refused, "continuation"},
        OddLine{"continuation on the last line", "\"odd\"=hex:00,\\\r\n", Outcome::Refused,
                "continuation"},
        OddLine{"short dword at a cut end", "\"odd\"=dword:000", Outcome::Refused, "cut short"},
        OddLine{"comma at a cut end", "\"odd\"=hex:00,01,", Outcome::Refused, "cut short"}),
    [](const ::testing::TestParamInfo<OddLine>& info) {
        // Test names are made the same way as for malformed files: only letters, digits and
        // underscores survive.
        std::string name = info.param.what;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

} // namespace
} // namespace platform
