#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/support/text.h"
#include "platform/support/utf16.h"

namespace platform {
namespace {

TEST(TextTest, ListingOrderIgnoresCaseAndIsStable) {
    std::vector<std::string> names = {"b.txt", "A.txt", "a.txt", "_x", "B.TXT", "a"};
    std::sort(names.begin(), names.end(), [](auto& a, auto& b) { return ListingLess(a, b); });
    // Upper-case forms decide ('_' sorts after the letters, as in Windows' upper-case
    // order); names equal without case are ordered by their bytes.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "A.txt", "a.txt", "B.TXT", "b.txt", "_x"}));
}

TEST(TextTest, FoldsOnlyAsciiLetters) {
    EXPECT_TRUE(EqualsNoCase("Program Files", "PROGRAM files"));
    EXPECT_FALSE(EqualsNoCase("\xc3\xa9", "\xc3\x89")); // é and É in UTF-8 stay different
    EXPECT_TRUE(StartsWithNoCase("[RENAME]\r\n", "[rename]"));
    EXPECT_FALSE(StartsWithNoCase("[ren", "[rename]"));
}

TEST(Utf16Test, ConvertsToUtf8) {
    struct Case {
        std::string utf16le;
        std::string utf8;
    } cases[] = {
        {std::string("\xff\xfe" "A\0", 4), "A"},                        // byte-order mark dropped
        {std::string("\xe9\0", 2), "\xc3\xa9"},                          // é
        {std::string("\x3d\xd8\x00\xde", 4), "\xf0\x9f\x98\x80"},       // a surrogate pair
        {std::string("\x3d\xd8" "A\0", 4), "\xef\xbf\xbd" "A"},          // unpaired high surrogate
        {std::string("A\0B", 3), "A\xef\xbf\xbd"},                       // odd last byte
    };
    for (const Case& c : cases) EXPECT_EQ(Utf16LeToUtf8(c.utf16le), c.utf8);
}

} // namespace
} // namespace platform
