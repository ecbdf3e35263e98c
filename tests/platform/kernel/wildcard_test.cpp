#include <gtest/gtest.h>

#include "platform/kernel/wildcard.h"

namespace platform {
namespace {

struct WildcardCase {
    const char* pattern;
    const char* name;
    bool matches;
};

class WildcardTest : public ::testing::TestWithParam<WildcardCase> {};

TEST_P(WildcardTest, MatchesAsWindowsDoes) {
    const WildcardCase& c = GetParam();
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, WildcardTest,
    ::testing::Values(
        WildcardCase{"*.*", "README", true},       // no dot needed
        WildcardCase{"*.*", "a.b.c", true},
        WildcardCase{"*", ".", true},
        WildcardCase{"*.", "README", true},        // only names without an extension
        WildcardCase{"*.", "a.txt", false},
        WildcardCase{"*.exe", "A.EXE", true},      // without regard to case
        WildcardCase{"*.exe", "a.b.exe", true},
        WildcardCase{"*.exe", "a.exe.txt", false},
        WildcardCase{"*.exe", "exe", false},
        WildcardCase{"a?c", "abc", true},
        WildcardCase{"a?c", "ac", false},          // ? is one character inside a name
        WildcardCase{"a?c", "a.c", false},         // ... and never a dot
        WildcardCase{"a??.txt", "a.txt", true},    // ? before the dot may be none
        WildcardCase{"a??.txt", "abcd.txt", false},
        WildcardCase{"file?", "file", true},       // ? at the end may be none
        WildcardCase{"*.tx?", "x.tx", true},
        WildcardCase{"*.t?t", "x.txt", true},
        WildcardCase{"*b*", "abc", true},
        WildcardCase{"*b*", "ac", false},
        WildcardCase{"a*z", "a.b.z", true},
        WildcardCase{"x.exe", "X.EXE", true},
        WildcardCase{"x.exe", "x.exe2", false},
        WildcardCase{"*.exe", ".", false},
        WildcardCase{"**.*?*", "abc", true}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The matcher's work is bounded by pattern and name lengths: many stars on a long name
// that does not match finish at once instead of backtracking exponentially.
TEST(WildcardLimitsTest, ManyStarsOnALongNameDoNotBacktrack) {
    const std::string pattern = std::string(100, '*') + "b";
    EXPECT_FALSE(MatchesWildcard(pattern, std::string(250, 'a')));
}

} // namespace
} // namespace platform
