#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/machine/short_names.h"

namespace platform {
namespace {

struct ShortNameCase {
    std::vector<std::string> names; // a folder in listing order
    std::vector<std::string> expected;
};

class ShortNamesTest : public ::testing::TestWithParam<ShortNameCase> {};

TEST_P(ShortNamesTest, AreGivenInListingOrder) {
    EXPECT_EQ(AssignShortNames(GetParam().names), GetParam().expected);
}

std::vector<std::string> TenColliding(bool shortForms) {
    std::vector<std::string> names;
    for (int i = 1; i <= 10; ++i) {
        names.push_back(shortForms ? (i < 10 ? "LONGNA~" : "LONGN~") + std::to_string(i) + ".TXT"
                                   : "long name " + std::to_string(100 + i) + ".txt");
    }
    return names;
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ShortNamesTest,
    ::testing::Values(
        ShortNameCase{{"Program Data", "Program Files"}, {"PROGRA~1", "PROGRA~2"}},
        ShortNameCase{{"readme.txt", "WIN.INI"}, {"readme.txt", "WIN.INI"}},
        ShortNameCase{{"Long File Name.html"}, {"LONGFI~1.HTM"}},
        ShortNameCase{{"a+b=c.txt"}, {"A_B_C~1.TXT"}},
        ShortNameCase{{".htaccess"}, {"HTACCE~1"}},
        ShortNameCase{{"x.tar.gz"}, {"XTAR~1.GZ"}},
        // A real file named like a generated name keeps it; the long name takes the next.
        ShortNameCase{{"PROGRA~1", "Program Files"}, {"PROGRA~1", "PROGRA~2"}},
        // From ~10 on the number takes a character of the base.
        ShortNameCase{TenColliding(false), TenColliding(true)}));

TEST(ShortNameTest, ValidShortNames) {
    for (const char* valid : {"A", "README.TXT", "readme.txt", "12345678.123", "A~1", "$X!.{}"}) {
        EXPECT_TRUE(IsValidShortName(valid)) << valid;
    }
    for (const char* invalid : {"", "123456789", "A.1234", "A B", "A.B.C", "A.", ".A", "A+B", "A[1]"}) {
        EXPECT_FALSE(IsValidShortName(invalid)) << invalid;
    }
}

} // namespace
} // namespace platform
