/*
 * Tests the code-page conversions between single-byte ANSI text, UTF-8 and UTF-16, and the
 * case-insensitive name comparison. The checks are: a round trip of all 256 byte values, the
 * default character '?' for characters the code page lacks, unpaired surrogates that survive
 * UTF-8, decoding of a cut UTF-8 sequence, and CompareNoCase over parameterized name pairs.
 */
#include "platform/registry/code_page.h"

#include <gtest/gtest.h>

namespace platform::codepage {
namespace {

// Each single byte 0 to 255 must come back unchanged through UTF-8 and through UTF-16 bytes. So
// the conversion is one-to-one over the whole code page.
TEST(CodePage, EveryAnsiByteSurvivesUnicodeAndBack) {
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(one)), one) << "byte " << b;
        const std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(b)};
        EXPECT_EQ(Utf16BytesToAnsi(AnsiToUtf16Bytes(bytes)), bytes) << "byte " << b;
    }
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeTheDefaultCharacter) {
    EXPECT_EQ(Utf8ToAnsi("sz-\xE3\x81\x82"), "sz-?");                         // HIRAGANA A
    EXPECT_EQ(Utf8ToAnsi("\xE2\x82\xAC"), "\x80");                            // EURO SIGN is 0x80
    // The input is UTF-16 little-endian bytes. The surrogate pair counts as one character, so it
    // becomes a single '?' and not two.
    const std::vector<std::uint8_t> pair{0x3D, 0xD8, 0x00, 0xDE, 0x41, 0x00}; // U+1F600 'A'
    EXPECT_EQ(Utf16BytesToAnsi(pair), (std::vector<std::uint8_t>{'?', 'A'}));
}

// An unpaired high and low surrogate are each encoded on their own, and decoding gives them back
// in the same positions.
TEST(CodePage, LoneSurrogatesKeepTheirPlaceThroughUtf8) {
    const std::u16string units{0xD800, u'a', 0xDC00};
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(units)), units);
}

// A three-byte lead followed by only one continuation byte decodes to U+FFFD. The position moves
// by exactly one byte, so the next call starts at the stray continuation byte.
TEST(CodePage, CutUtf8SequenceDecodesWithoutReadingPastTheEnd) {
    const std::string cut = "\xE3\x81";
    std::size_t pos = 0;
    EXPECT_EQ(NextUtf8(cut, pos), 0xFFFDu);
    EXPECT_EQ(pos, 1u);
}

// `sign` is the expected sign of CompareNoCase(a, b): -1, 0 or 1.
struct NameCase {
    const char* a;
    const char* b;
    int sign;
};

class NameComparison : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameComparison, FollowsTheUpperCasedCharacters) {
    const NameCase& c = GetParam();
    const int result = CompareNoCase(c.a, c.b);
    // (r > 0) - (r < 0) maps any int to -1, 0 or 1. For example, a result of -7 gives 0 - 1 = -1.
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    // Swapping the arguments must flip the sign, so the order is antisymmetric.
    EXPECT_EQ(-((CompareNoCase(c.b, c.a) > 0) - (CompareNoCase(c.b, c.a) < 0)), c.sign);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameComparison,
    ::testing::Values(NameCase{"Software\\Run", "SOFTWARE\\run", 0},
                      NameCase{"caf\xC3\xA9", "CAF\xC3\x89", 0},           // é / É
                      NameCase{"\xC3\xBF", "\xC5\xB8", 0},                 // ÿ / Ÿ
                      NameCase{"\xC5\xA1", "\xC5\xA0", 0},                 // š / Š
                      NameCase{"\xD0\xBF\xD1\x80", "\xD0\x9F\xD0\xA0", 0}, // пр / ПР
                      NameCase{"\xCF\x82", "\xCE\xA3", 0},                 // final sigma
                      NameCase{"abc", "ABD", -1},
                      NameCase{"a", "_", -1}, // compared upper-cased: 'A' before '_'
                      NameCase{"Run", "RunServices", -1}));

} // namespace
} // namespace platform::codepage
