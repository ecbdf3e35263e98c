#include "platform/machine/short_names.h"

#include <gtest/gtest.h>
#include <string>
#include <unordered_set>
#include <vector>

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

// A large folder whose long names share a few bases, with generated-looking real names
// among them: every name gets the lowest free number of its basis, as a search from 1 for
// each name gives (the reference below, kept to small folders, where it is fast enough).
std::vector<std::string> ReferenceShortNames(const std::vector<std::string>& names) {
    std::vector<std::string> shortNames(names.size());
    std::unordered_set<std::string> upper;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (IsValidShortName(names[i])) upper.insert(shortNames[i] = names[i]);
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!shortNames[i].empty()) continue;
        const std::string base = names[i].substr(0, 4) == "long" ? "LONGNA" : "OTHERN";
        const std::string ext = names[i].ends_with(".txt") ? ".TXT" : "";
        for (unsigned n = 1;; ++n) {
            const std::string tail = "~" + std::to_string(n);
            const std::string candidate =
                base.substr(0, std::min<std::size_t>(6, 8 - tail.size())) + tail + ext;
            if (upper.insert(candidate).second) {
                shortNames[i] = candidate;
                break;
            }
        }
    }
    return shortNames;
}

TEST(ShortNameTest, LargeFolderGetsTheNamesOfTheSearchFromOne) {
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i) {
        names.push_back((i % 3 ? "long name " : "other name ") + std::to_string(100000 + i) +
                        (i % 2 ? ".txt" : ""));
        if (i % 500 == 7) names.push_back("LONGNA~" + std::to_string(i / 500 + 3) + ".TXT");
        if (i == 2000) names.push_back("LONGN~10.TXT");
    }
    EXPECT_EQ(AssignShortNames(names), ReferenceShortNames(names));
}

// Given out one at a time, in any order of asking, the names are those of the whole folder:
// a real name further down the listing ("LONGNA~2.TXT") is skipped by the names before it.
TEST(ShortNameTest, GivenOutOneAtATimeTheyAreTheWholeFoldersNames) {
    const std::vector<std::string> names{"long name 1.txt", "long name 2.txt", "LONGNA~2.TXT", "long name 3.txt",
                                         "Program Files", "zeta"};
    const std::vector<std::string> whole = AssignShortNames(names);
    EXPECT_EQ(whole[1], "LONGNA~3.TXT");
    const std::vector<std::string_view> views(names.begin(), names.end());
    for (const std::vector<std::size_t>& asked : {std::vector<std::size_t>{0, 1, 2, 3, 4, 5},
                                                  std::vector<std::size_t>{5, 0, 3, 1},
                                                  std::vector<std::size_t>{3, 3, 1}}) {
        ShortNameAssigner assigner(views);
        for (const std::size_t i : asked)
            EXPECT_EQ(assigner.Get(i), whole[i]) << "entry " << i;
    }
}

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
