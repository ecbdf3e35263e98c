/*
 * Checks the text calls on memory canvases: font metrics and extents, DrawTextA alignment and
 * measuring, background modes, and tabs. Most tests compute by hand, from GetTextExtentPoint32A
 * and GetTextMetricsA, where a call should put its text. They draw that text with TextOutA on a
 * second canvas and require identical pixels. GdiTest gives each test a fresh screen and a virtual
 * clock. MakeFont fixes every font field except height, weight and face.
 */
#include <cstring>
#include <string>

#include "tests/platform/gdi/gdi_fixture.h"

namespace {

using namespace win;
using gdi_test::Canvas;

// As in CreateFontA, a negative height asks for that character height and a positive one asks for
// that cell height.
HFONT MakeFont(int height, int weight, const char* face) {
    return CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
}

class TextTest : public gdi_test::GdiTest {};

TEST_F(TextTest, ExtentsGrowWithTheTextAndStayWithinTheFontsMetrics) {
    struct Case {
        const char* name;
        HGDIOBJ font;
    };
    const Case cases[] = {
        {"MS Sans Serif 8pt", MakeFont(-11, FW_NORMAL, "MS Sans Serif")},
        {"MS Sans Serif 15 bold", MakeFont(15, FW_BOLD, "MS Sans Serif")},
        {"Arial 12px", MakeFont(-12, FW_NORMAL, "Arial")},
        {"Arial bold 16px", MakeFont(-16, FW_BOLD, "Arial")},
        {"system font", GetStockObject(SYSTEM_FONT)},
        {"GUI font", GetStockObject(DEFAULT_GUI_FONT)},
    };
    // The string mixes letters, digits, punctuation and a run of blanks, so every kind of
    // character is measured.
    const std::string text = "C:\\WINDOWS\\system32\\svch0st.exe     W32/Crypt.Trojan removed";
    // Measuring draws nothing, so an 8 by 8 canvas is enough.
    Canvas c(8, 8);
    for (const Case& k : cases) {
        HGDIOBJ old = SelectObject(c.dc(), k.font);
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(c.dc(), &tm));
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight) << k.name;
        EXPECT_GT(tm.tmAveCharWidth, 1) << k.name;
        EXPECT_LT(tm.tmAveCharWidth, tm.tmHeight) << k.name;
        LONG previous = 0;
        // Each prefix is measured from one character up. The width must grow strictly, since every
        // character including a blank adds width, and must never exceed n times the widest
        // character.
        for (std::size_t n = 1; n <= text.size(); ++n) {
            SIZE size{};
            ASSERT_TRUE(GetTextExtentPoint32A(c.dc(), text.data(), static_cast<int>(n), &size));
            EXPECT_EQ(size.cy, tm.tmHeight) << k.name;
            EXPECT_GT(size.cx, previous) << k.name << " at " << n;
            EXPECT_LE(size.cx, static_cast<LONG>(n) * tm.tmMaxCharWidth) << k.name;
            previous = size.cx;
        }
        // The old font is put back before this one is deleted, so the DC never holds a deleted
        // font.
        SelectObject(c.dc(), old);
        DeleteObject(k.font);
    }
}

TEST_F(TextTest, BoldAndLargerFontsAreWider) {
    Canvas c(8, 8);
    auto width = [&](HFONT f) {
        HGDIOBJ old = SelectObject(c.dc(), f);
        SIZE s{};
        // 18 is the length of the string.
        GetTextExtentPoint32A(c.dc(), "Scanning completed", 18, &s);
        SelectObject(c.dc(), old);
        DeleteObject(f);
        return s.cx;
    };
    const LONG regular = width(MakeFont(-11, FW_NORMAL, "Arial"));
    EXPECT_GT(width(MakeFont(-11, FW_BOLD, "Arial")), regular);
    EXPECT_GT(width(MakeFont(-16, FW_NORMAL, "Arial")), regular);
}

TEST_F(TextTest, TheDialogFontGivesWindowsDialogUnits) {
    // Dialog base units come from the average width of A-Z a-z and the cell height; for
    // "MS Sans Serif" 8 point at 96 DPI Windows has 6 x 13, which every template's layout
    // (and the program's skin, drawn to that layout) assumes.
    Canvas c(8, 8);
    HFONT f = MakeFont(-11, FW_NORMAL, "MS Sans Serif");
    SelectObject(c.dc(), f);
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE s{};
    GetTextExtentPoint32A(c.dc(), letters, 52, &s);
    // Over 52 letters, cx/26 is twice the average width, and adding 1 before halving rounds to the
    // nearest value. For example, cx=312 gives 12, and (12+1)/2 = 6.
    EXPECT_EQ((s.cx / 26 + 1) / 2, 6);
    TEXTMETRICA tm{};
    GetTextMetricsA(c.dc(), &tm);
    EXPECT_EQ(tm.tmHeight, 13);
    // The stock font is selected first so that f is no longer in the DC when it is deleted.
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST_F(TextTest, DrawTextPlacesASingleLineAsAligned) {
    const RECT box{10, 6, 130, 46};
    const char* text = "Scan";
    struct Case {
        UINT format;
        const char* name;
    };
    const Case cases[] = {
        {DT_SINGLELINE, "left top"},
        {DT_SINGLELINE | DT_CENTER, "centre top"},
        {DT_SINGLELINE | DT_RIGHT, "right top"},
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER, "centre middle"},
        {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, "right bottom"},
        {DT_CENTER | DT_VCENTER, "centre, no single line: top"},
    };
    for (const Case& k : cases) {
        // Both canvases are fresh and white and use the DC's default font, which DrawTextA must
        // use too.
        Canvas drawn(140, 52), expected(140, 52);
        SIZE size{};
        TEXTMETRICA tm{};
        GetTextExtentPoint32A(expected.dc(), text, 4, &size);
        GetTextMetricsA(expected.dc(), &tm);
        int x = box.left, y = box.top;
        // Centring a 30-pixel text in 10..130 puts it at (10+130-30)/2 = 55, with integer
        // division.
        if (k.format & DT_CENTER) x = (box.left + box.right - size.cx) / 2;
        if (k.format & DT_RIGHT) x = box.right - size.cx;
        const bool single = (k.format & DT_SINGLELINE) != 0;
        // Vertical placement applies only with DT_SINGLELINE. The last case asks for DT_VCENTER
        // without it, so its text must stay at the top.
        if (single && (k.format & DT_VCENTER)) y = (box.top + box.bottom - tm.tmHeight) / 2;
        if (single && (k.format & DT_BOTTOM)) y = box.bottom - tm.tmHeight;
        RECT r = box;
        // A count of -1 means the string is null-terminated.
        const int height = DrawTextA(drawn.dc(), text, -1, &r, k.format);
        TextOutA(expected.dc(), x, y, text, 4);
        EXPECT_TRUE(drawn.SamePixels(expected)) << k.name;
        EXPECT_GT(height, 0) << k.name;
        // This checks that something was drawn, so two blank canvases cannot pass the pixel
        // comparison.
        EXPECT_NE(drawn.InkBox(RGB(255, 255, 255)).right, 0) << k.name;
    }
}

TEST_F(TextTest, CalcRectMeasuresLinesAndWordBreaks) {
    Canvas c(8, 8);
    TEXTMETRICA tm{};
    // A fresh DC measures with its default font.
    GetTextMetricsA(c.dc(), &tm);
    SIZE one{};
    GetTextExtentPoint32A(c.dc(), "Terminate", 9, &one);
    RECT r{0, 0, 1000, 0};
    // The "\r\n" splits the text into two lines, so the height is two cells and the width is that
    // of the wider line.
    EXPECT_EQ(DrawTextA(c.dc(), "Terminate\r\nthe Scan now?", -1, &r, DT_CALCRECT), 2 * tm.tmHeight);
    EXPECT_EQ(r.bottom, 2 * tm.tmHeight);
    SIZE second{};
    GetTextExtentPoint32A(c.dc(), "the Scan now?", 13, &second);
    EXPECT_EQ(r.right, std::max(one.cx, second.cx));

    // Word breaks: a box one word wide gets one word a line, the blanks between dropped.
    RECT narrow{0, 0, one.cx, 0};
    // Each line fits only one "Terminate". The blanks at a break, including the pair after the
    // first word, must not start a line of their own, which gives three lines.
    EXPECT_EQ(DrawTextA(c.dc(), "Terminate  Terminate Terminate", -1, &narrow, DT_CALCRECT | DT_WORDBREAK),
              3 * tm.tmHeight);
    EXPECT_EQ(narrow.right, one.cx);
    // A prefix "&" takes no room, "&&" is one "&".
    RECT prefixed{0, 0, 1000, 0}, plain{0, 0, 1000, 0};
    // With prefix processing, this text must measure the same as the plain text drawn with
    // DT_NOPREFIX.
    DrawTextA(c.dc(), "&Yes && No", -1, &prefixed, DT_CALCRECT | DT_SINGLELINE);
    DrawTextA(c.dc(), "Yes & No", -1, &plain, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(prefixed.right, plain.right);
}

TEST_F(TextTest, OpaqueModeFillsTheCharacterCellsOnly) {
    Canvas c(120, 40, RGB(255, 255, 255));
    // Opaque is the default background mode, so the character cells are filled with the background
    // colour.
    SetBkColor(c.dc(), RGB(2, 77, 246));
    SetTextColor(c.dc(), RGB(255, 255, 255));
    SIZE s{};
    GetTextExtentPoint32A(c.dc(), "for W32/Crypt", 13, &s);
    TextOutA(c.dc(), 5, 7, "for W32/Crypt", 13);
    // The filled cell runs from (5,7) to (5+cx-1, 7+cy-1) inclusive. The pixels just right of it,
    // below it and left of it must stay white.
    EXPECT_EQ(c.At(5, 7), RGB(2, 77, 246));
    EXPECT_EQ(c.At(5 + s.cx - 1, 7 + s.cy - 1), RGB(2, 77, 246));
    EXPECT_EQ(c.At(5 + s.cx, 7), RGB(255, 255, 255));
    EXPECT_EQ(c.At(5, 7 + s.cy), RGB(255, 255, 255));
    EXPECT_EQ(c.At(4, 7), RGB(255, 255, 255));

    Canvas t(120, 40, RGB(255, 255, 255));
    SetBkMode(t.dc(), TRANSPARENT);
    SetBkColor(t.dc(), RGB(2, 77, 246));
    SetTextColor(t.dc(), RGB(0, 0, 0));
    TextOutA(t.dc(), 5, 7, "for W32/Crypt", 13);
    // In TRANSPARENT mode the background colour is not used, so the cell's corner stays white.
    EXPECT_EQ(t.At(5, 7), RGB(255, 255, 255));
    // The glyphs are crisp: their stems reach the full text colour.
    bool solid = false;
    // The loop searches the text cell for a pixel that is exactly black; smoothed edges alone
    // would give only greys.
    for (int y = 7; y < 7 + s.cy && !solid; ++y) {
        for (int x = 5; x < 5 + s.cx && !solid; ++x) solid = t.At(x, y) == RGB(0, 0, 0);
    }
    EXPECT_TRUE(solid);
}

TEST_F(TextTest, TabsJumpToTheirStops) {
    Canvas c(8, 8);
    TEXTMETRICA tm{};
    GetTextMetricsA(c.dc(), &tm);
    SIZE b{};
    GetTextExtentPoint32A(c.dc(), "b", 1, &b);
    // With no stops given, a tab moves to the next multiple of 8 average character widths. So "b"
    // starts at 8*tmAveCharWidth, and its own width is added after it.
    EXPECT_EQ(LOWORD(GetTabbedTextExtentA(c.dc(), "a\tb", 3, 0, nullptr)), 8 * tm.tmAveCharWidth + b.cx);
    const INT every = 50;
    // A single value means stops every 50 pixels. The first tab reaches 50 and the second reaches
    // 100, where "b" starts.
    EXPECT_EQ(LOWORD(GetTabbedTextExtentA(c.dc(), "a\t\tb", 4, 1, &every)), 100 + b.cx);
    const INT stops[] = {30, 70};
    // Two values are explicit stops. The first tab reaches 30, the second reaches 70.
    EXPECT_EQ(LOWORD(GetTabbedTextExtentA(c.dc(), "a\t\tb", 4, 2, stops)), 70 + b.cx);

    Canvas tabbed(200, 30), pieces(200, 30);
    SetBkMode(tabbed.dc(), TRANSPARENT);
    SetBkMode(pieces.dc(), TRANSPARENT);
    // The tab origin is 4, so the stops are measured from x=4. The 50-pixel stop lands at 54,
    // where the second piece is drawn.
    TabbedTextOutA(tabbed.dc(), 4, 2, "ab\tcd", 5, 1, &every, 4);
    TextOutA(pieces.dc(), 4, 2, "ab", 2);
    TextOutA(pieces.dc(), 54, 2, "cd", 2);
    EXPECT_TRUE(tabbed.SamePixels(pieces));
}

} // namespace
