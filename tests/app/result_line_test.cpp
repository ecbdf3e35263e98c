// Every kind of line the results list holds, read back into its parts.
#include "app/result_line.h"
#include "engine/action_lines.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Fills a printf-style action format with the path and then the threat. The 600-byte buffer bounds
// the result, and snprintf cuts off longer text.
std::string Line(const char* format, const char* path, const char* threat) {
    char text[600];
    std::snprintf(text, sizeof text, format, path, threat);
    return text;
}

struct ActionCase {
    const char* format;
    const char* outcome;
};

class ActionLineTest : public ::testing::TestWithParam<ActionCase> {};

// The path holds two blanks in a row and a blank inside the file name, so the parser cannot find
// the threat by splitting the line at blanks.
TEST_P(ActionLineTest, EachActionFormatGivesPathThreatAndOutcome) {
    const char* path = "C:\\Program Files\\Two  Blanks\\a b.exe";
    const std::string text = Line(GetParam().format, path, "W32/Crypt.Da.Trojan");
    const auto line = app::ParseResultLine(text);
    // The whole line comes back unchanged under "text".
    EXPECT_EQ(line["text"], text);
    EXPECT_EQ(line["kind"], "action");
    EXPECT_EQ(line["path"], path);
    EXPECT_EQ(line["threat"], "W32/Crypt.Da.Trojan");
    EXPECT_EQ(line["outcome"], GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ActionLineTest,
    ::testing::Values(ActionCase{action_lines::Removed, "removed"},
                      ActionCase{action_lines::UnableToRemove, "Unable to remove"},
                      ActionCase{action_lines::RemoveFailed, "Remove failed"},
                      ActionCase{action_lines::Renamed, "renamed"},
                      ActionCase{action_lines::RenameFailed, "Rename failed"},
                      ActionCase{action_lines::Left, "not disinfected as per user's selection"},
                      ActionCase{action_lines::LeftEncoded,
                                 "Not Disinfected As Per User's Selection"}));

// The two system names are followed by different runs of blanks, four and five, and both parse to
// the name without them.
TEST(ResultLineTest, SystemLinesNameTheirPart) {
    const auto memory = app::ParseResultLine("System Memory    W32/Crypt.Trojan removed");
    EXPECT_EQ(memory["kind"], "system");
    EXPECT_EQ(memory["system"], "System Memory");
    EXPECT_EQ(memory["threat"], "W32/Crypt.Trojan");
    EXPECT_EQ(memory["outcome"], "removed");
    const auto registry = app::ParseResultLine("System Registry     W32/Crypt.Trojan removed");
    EXPECT_EQ(registry["system"], "System Registry");
    EXPECT_EQ(registry["threat"], "W32/Crypt.Trojan");
}

TEST(ResultLineTest, StatisticsGiveNameAndNumber) {
    for (const char* name : {"Total files scanned", "Total files infected", "Total files removed",
                             "Total files skipped"}) {
        // The value is compared with the number 2509, not a string, so a statistic's value must
        // parse as a number.
        const auto line = app::ParseResultLine(std::string(name) + "\t\t:  2509");
        EXPECT_EQ(line["kind"], "statistic") << name;
        EXPECT_EQ(line["name"], name);
        EXPECT_EQ(line["value"], 2509);
    }
}

// Lines that only resemble other kinds fall back to text with just the kind and the text: an
// outcome alone, a path with an outcome but no threat, or a statistic with a non-number.
TEST(ResultLineTest, OtherLinesAreText) {
    for (const char* text : {" ", "Scanning statistics", "------------------------------", "",
                             "removed", "C:\\a.exe removed", "Total files scanned\t\t:  many"}) {
        const auto line = app::ParseResultLine(text);
        EXPECT_EQ(line["kind"], "text") << text;
        EXPECT_EQ(line["text"], text);
        EXPECT_EQ(line.size(), 2u) << text;
    }
}

} // namespace
