// The scan state at load: everything zero or empty except memoryMode, each text in an array of
// its own size.
#include <gtest/gtest.h>

#include <cstring>

#include "state/scan_state.h"

namespace {

// A default-constructed ScanState is compared field by field with the values the process starts
// with, and then the global scanState is checked on two of those fields.
TEST(ScanState, ValuesAtLoad) {
    const ScanState s; // what the process-wide instance starts as
    EXPECT_EQ(s.action, 0);
    EXPECT_EQ(s.mainWindow, nullptr);
    EXPECT_TRUE(s.memoryMode);
    // The three flags are joined with || so that one check covers all of them being false.
    EXPECT_FALSE(s.stopRequested || s.keepReportList || s.processInfected);
    // Bitwise OR of these counters and state values is zero only when every one of them is zero.
    EXPECT_EQ(s.scanRunning | s.restartNeeded | s.programFilesPending | s.programFilesVisited |
                  s.filesScanned | s.filesInfected | s.filesRemoved | s.memoryAction,
              0);
    for (const char* text : {s.reportLine.c_str(), s.displayPath.c_str(), s.threatName.c_str(),
                             s.scanRoot.c_str(), s.programFilesPattern.c_str(),
                             s.autostartValueName.c_str(), s.examinedFilePath.c_str()}) {
        EXPECT_STREQ(text, "");
    }
    EXPECT_TRUE(scanState.memoryMode);
    EXPECT_EQ(scanState.filesInfected, 0);
}

// Checks the array size of each text member, and the size and contents of the two global texts.
TEST(ScanState, TextSizes) {
    const ScanState s;
    EXPECT_EQ(sizeof s.reportLine, 500u);
    EXPECT_EQ(sizeof s.displayPath, 260u);
    EXPECT_EQ(sizeof s.threatName, 260u);
    EXPECT_EQ(sizeof s.scanRoot, 260u);
    EXPECT_EQ(sizeof s.programFilesPattern, 260u);
    EXPECT_EQ(sizeof s.autostartValueName, 128u);
    EXPECT_EQ(sizeof s.examinedFilePath, 261u);
    EXPECT_EQ(sizeof AppTitle, 260u);
    EXPECT_EQ(sizeof ThreatFamilyName, 260u);
    EXPECT_STREQ(AppTitle, "Scrubwell Ver 1.0");
    EXPECT_STREQ(ThreatFamilyName, "W32/Crypt");
}

} // namespace
