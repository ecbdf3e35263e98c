// The main window's report handler on a results list of its own: the 150-line limit, the
// selection of the last line, and the horizontal range measured in the list DC's default font.
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/clock.h"
#include "platform/user/win_user.h"
#include "scan/report_list.h"
#include "state/scan_state.h"
#include "tests/ui/ui_fixture.h"

namespace {

// Each test gets its own list box, not the main window's one. It has tab stops, both scroll bars
// and no integral height, and is 400 by 100. The global scanState is reset in SetUp and TearDown.
class ReportListTest : public ui_testing::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        scanState = ScanState{};
        list = win::CreateWindowExA(0, "ListBox", "",
                                    win::WS_POPUP | win::WS_VISIBLE | win::LBS_USETABSTOPS | win::LBS_NOINTEGRALHEIGHT |
                                        win::WS_VSCROLL | win::WS_HSCROLL,
                                    0, 0, 400, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override {
        scanState = ScanState{};
        UiTest::TearDown();
    }
    void Report(const std::string& line) {
        // The line goes through the shared scan state and then the handler appends it, as when the
        // main window handles a report.
        scanState.reportLine.Set(line);
        AppendReportLine(list);
    }
    int Count() const { return static_cast<int>(win::SendMessageA(list, win::LB_GETCOUNT, 0, 0)); }
    int Selected() const { return static_cast<int>(win::SendMessageA(list, win::LB_GETCURSEL, 0, 0)); }
    int Extent() const { return static_cast<int>(win::SendMessageA(list, win::LB_GETHORIZONTALEXTENT, 0, 0)); }
    // The width of a text in the default font of a DC of the list.
    int DefaultFontWidth(const std::string& text) const {
        // A fresh DC of the list is taken and released around the measurement, so its font is
        // whatever a new DC of the list gets.
        win::HDC dc = win::GetDC(list);
        win::SIZE size{0, 0};
        win::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        win::ReleaseDC(list, dc);
        return size.cx;
    }
    win::HWND list = nullptr;
};

struct LimitCase {
    const char* name;
    bool keep;
    int countAfter151;
};

class ReportLimitTest : public ReportListTest, public ::testing::WithParamInterface<LimitCase> {};

// ReportListLimit is checked to be 150. Without keepReportList the 151st line empties the list and
// is then added, leaving 1. With it the list grows to 151. In both cases the new line is last.
TEST_P(ReportLimitTest, TheHundredFiftyFirstLineEmptiesTheListUntilTheStatistics) {
    scanState.keepReportList = GetParam().keep;
    for (int i = 0; i < ReportListLimit; ++i) Report("line " + std::to_string(i));
    ASSERT_EQ(Count(), 150);
    Report("the next one");
    EXPECT_EQ(Count(), GetParam().countAfter151);
    EXPECT_EQ(platform::automation::ListLines(list).back(), "the next one");
}

INSTANTIATE_TEST_SUITE_P(Keep, ReportLimitTest,
                         ::testing::Values(LimitCase{"Emptied", false, 1}, LimitCase{"Kept", true, 151}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportListTest, SelectsTheLastLineFromTheThirdLineOn) {
    Report("one");
    // No selection is made for the first two lines; LB_GETCURSEL gives LB_ERR.
    EXPECT_EQ(Selected(), win::LB_ERR);
    Report("two");
    EXPECT_EQ(Selected(), win::LB_ERR);
    Report("three");
    EXPECT_EQ(Selected(), 2);
    Report("four");
    EXPECT_EQ(Selected(), 3);
}

TEST_F(ReportListTest, WidensTheRangeToThreeQuartersOfAWideLineAndNeverNarrowsIt) {
    // The list's own font is small; the widths that count are those of the DC's default font.
    win::HFONT small = win::CreateFontA(8, 0, 0, 0, win::FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    // The list gets a small font so its own text widths differ from those the handler is checked
    // against.
    win::SendMessageA(list, win::WM_SETFONT, reinterpret_cast<win::WPARAM>(small), win::FALSE);
    std::string narrow = "x";
    while (DefaultFontWidth(narrow + "x") <= 560) narrow += "x";
    // The loop has built the longest run of x of at most 560 pixels in the default font.
    ASSERT_EQ(DefaultFontWidth(narrow) <= 560, true);
    Report(narrow);
    EXPECT_EQ(Extent(), 0) << "a line of 560 pixels or less never widens the range";

    // Ten more W take the width past 560. The range becomes three quarters of it with integer
    // division, so 601 pixels would give 450.
    const std::string wide = narrow + "WWWWWWWWWW";
    const int wideWidth = DefaultFontWidth(wide);
    ASSERT_GT(wideWidth, 560);
    Report(wide);
    EXPECT_EQ(Extent(), wideWidth * 3 / 4);
    Report("short");
    // A shorter line leaves the range where the wide one set it.
    EXPECT_EQ(Extent(), wideWidth * 3 / 4);
    // The list goes first, so it no longer holds the font when the font is deleted.
    win::DestroyWindow(list);
    win::DeleteObject(small);
}

} // namespace
