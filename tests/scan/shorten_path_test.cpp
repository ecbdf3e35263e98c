// Fitting a path into the current-file label.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scan/shorten_path.h"

namespace {

struct ShortenCase {
    const char* name;
    std::string source;
    std::uint16_t width;
    std::string expected;
};

std::string Digits(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('0' + i % 10);
    return s;
}

class ShortenPathTest : public ::testing::TestWithParam<ShortenCase> {};

TEST_P(ShortenPathTest, KeepsHeadAndTailAroundDots) {
    const ShortenCase& c = GetParam();
    char target[512];
    std::memset(target, 'x', sizeof target);
    ShortenPath(c.source.c_str(), target, c.width);
    EXPECT_EQ(std::string(target), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, ShortenPathTest,
    ::testing::Values(
        // 61 characters at the walk's width: 29, "..", 29.
        ShortenCase{"OneOverSixty", Digits(61), 60, Digits(29) + ".." + "23456789012345678901234567890"},
        ShortenCase{"ExactlySixty", Digits(60), 60, Digits(60)},
        ShortenCase{"Short", "C:\\a.exe", 60, "C:\\a.exe"},
        // An odd width leaves three dots: keep = 11 / 2 - 1 = 4.
        ShortenCase{"OddWidth", "abcdefghijklmnop", 11, "abcd...mnop"},
        // keep would be 0: nothing can be kept, the copy is whole.
        ShortenCase{"TooNarrow", "abcdefghij", 2, "abcdefghij"},
        ShortenCase{"Empty", "", 60, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShortenPathBoundsTest, NeverWritesPastASmallTarget) {
    char target[8 + 4];
    std::memset(target, '#', sizeof target);
    // The copy of a 20-character text into 8 bytes is cut; the guard bytes stay.
    ShortenPath(Digits(20).c_str(), target, 8, 60);
    EXPECT_EQ(std::strlen(target), 7u);
    EXPECT_EQ(std::string(target + 8, 4), "####");
    // A width beyond the target is held to it.
    ShortenPath("abcdefghijklmnopqrstuvwxyz", target, 8, 60);
    EXPECT_EQ(std::string(target), "ab...yz");
}

} // namespace
