// The terminal's progress line: its text fits the terminal (a long path cut at its start), it
// is rewritten in place at most every interval, and it goes at the end.
#include "app/progress_line.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(ProgressTextTest, CountsAndTimeThenThePathAsMuchAsFits) {
    EXPECT_EQ(app::ProgressText(1234, 2, 65'432, "C:\\WINDOWS\\notepad.exe", 80),
              "1234 files scanned, 2 found, 1:05  C:\\WINDOWS\\notepad.exe");
    EXPECT_EQ(app::ProgressText(0, 0, 999, "", 80), "0 files scanned, 0 found, 0:00");
    const std::string path =
        "C:\\Program Files\\Common Files\\Updater\\very\\deep\\folder\\update.exe";
    const std::string cut = app::ProgressText(7, 1, 3'000, path, 60);
    EXPECT_EQ(cut.size(), 59u);
    EXPECT_EQ(cut.rfind("7 files scanned, 1 found, 0:03  ...", 0), 0u) << cut;
    EXPECT_TRUE(path.ends_with(cut.substr(cut.find("...") + 3))) << cut;
    // A terminal too narrow for the counts gets what fits.
    EXPECT_EQ(app::ProgressText(7, 1, 3'000, path, 11), "7 files sc");
}

TEST(ProgressLineTest, RewritesInPlaceAtMostEveryIntervalAndClearsAtTheEnd) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* terminal = open_memstream(&buffer, &size);
    ASSERT_NE(terminal, nullptr);
    app::ProgressLine line(terminal, 80);
    line.Clear(); // nothing shown yet: nothing to clear
    line.Show(1, 0, 0, "C:\\a", 1000);
    line.Show(2, 0, 50, "C:\\b", 1050); // too soon
    line.Show(3, 1, 100, "C:\\c", 1100);
    line.Clear();
    line.Clear();
    std::fclose(terminal);
    const std::string written(buffer, size);
    std::free(buffer);
    EXPECT_EQ(written, "\r1 files scanned, 0 found, 0:00  C:\\a\033[K"
                       "\r3 files scanned, 1 found, 0:00  C:\\c\033[K"
                       "\r\033[K");
}

} // namespace
