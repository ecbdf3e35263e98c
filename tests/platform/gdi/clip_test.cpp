/*
 * Tests clipping of GDI drawing on the emulated screen and in memory DCs. OpenWindowDc gives a DC
 * whose origin is screen point (100, 50) and whose visible region leaves out a covered quarter;
 * fills and blits through it must change only that region, and a clip the program sets narrows it
 * further. Other cases check blits whose source runs past the source bitmap, clip regions selected
 * into memory DCs, and that a bitmap sits in one DC at a time. Desk() is the colour the screen
 * keeps where nothing was drawn.
 */
#include "platform/gdi/window_dc.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace {

using namespace win;
using gdi_test::Canvas;
using platform::CurrentScreen;
using platform::Region;

class ClipTest : public gdi_test::GdiTest {
  protected:
    // A window whose client area starts at (100, 50), 100 x 100, of which the bottom-right
    // quarter is covered by another window.
    HDC OpenWindowDc() {
        platform::gdi::WindowDcTarget t;
        t.origin = {100, 50};
        // In client coordinates the covered quarter is (50, 50) to (100, 100).
        t.visible = Region(100, 50, 200, 150) - Region(150, 100, 200, 150);
        return platform::gdi::CreateWindowDc(t);
    }
    COLORREF Desk() const { return GetSysColor(COLOR_BACKGROUND); }
};

TEST_F(ClipTest, FillsStayInsideTheVisiblePartOfTheWindow) {
    HDC dc = OpenWindowDc();
    // Taking the dirty region first clears it, so the check below sees only what the fill changed.
    CurrentScreen().TakeDirty();
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const RECT all{-50, -50, 500, 500};
    FillRect(dc, &all, red);
    auto& s = CurrentScreen();
    EXPECT_EQ(s.ColorAt(100, 50), RGB(255, 0, 0));
    EXPECT_EQ(s.ColorAt(199, 99), RGB(255, 0, 0));
    // (149, 149) is the last visible pixel of the bottom-left quarter, next to the covered one.
    EXPECT_EQ(s.ColorAt(149, 149), RGB(255, 0, 0));
    EXPECT_EQ(s.ColorAt(150, 100), Desk()); // covered corner
    EXPECT_EQ(s.ColorAt(99, 50), Desk());
    // The right edge is exclusive, so x = 200 is already outside the window.
    EXPECT_EQ(s.ColorAt(200, 60), Desk());
    // Only what changed is dirty.
    EXPECT_TRUE(s.Dirty() == (Region(100, 50, 200, 150) - Region(150, 100, 200, 150)));
    DeleteObject(red);
    platform::gdi::DestroyWindowDc(dc);
}

TEST_F(ClipTest, TheProgramsOwnClipNarrowsTheWindowsClip) {
    HDC dc = OpenWindowDc();
    // Client 40..80 is screen 140..180 by 90..130; the covered corner from (150, 100) cuts an L
    // shape out of it.
    EXPECT_EQ(IntersectClipRect(dc, 40, 40, 80, 80), COMPLEXREGION); // the covered corner cuts it
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    const RECT all{0, 0, 100, 100};
    FillRect(dc, &all, blue);
    auto& s = CurrentScreen();
    // Client (40, 40), the top-left corner of the program's clip.
    EXPECT_EQ(s.ColorAt(140, 90), RGB(0, 0, 255));
    EXPECT_EQ(s.ColorAt(139, 90), Desk());
    EXPECT_EQ(s.ColorAt(160, 110), Desk()); // inside the program's clip, but covered
    RECT box{};
    // The L shape still spans the whole rectangle, so the clip box, in client coordinates, is the
    // rectangle itself.
    GetClipBox(dc, &box);
    const RECT expected{40, 40, 80, 80};
    EXPECT_TRUE(EqualRect(&box, &expected));
    DeleteObject(blue);
    platform::gdi::DestroyWindowDc(dc);
}

TEST_F(ClipTest, BlitsOntoTheScreenAreClippedLikeFills) {
    Canvas green(300, 300, RGB(0, 255, 0));
    HDC dc = OpenWindowDc();
    // The green source lands from screen (80, 30) onward, far beyond the window; only the visible
    // region takes it.
    EXPECT_TRUE(BitBlt(dc, -20, -20, 300, 300, green.dc(), 0, 0, SRCCOPY));
    auto& s = CurrentScreen();
    EXPECT_EQ(s.ColorAt(100, 50), RGB(0, 255, 0));
    EXPECT_EQ(s.ColorAt(120, 140), RGB(0, 255, 0));
    // Screen (170, 120) lies in the covered quarter.
    EXPECT_EQ(s.ColorAt(170, 120), Desk());
    EXPECT_EQ(s.ColorAt(90, 40), Desk());
    platform::gdi::DestroyWindowDc(dc);
}

TEST_F(ClipTest, BlitsWriteOnlyWhereTheSourceHasPixels) {
    Canvas src(20, 20, RGB(0, 0, 255));
    Canvas dest(50, 50, RGB(255, 255, 255));
    // The source rectangle runs past the source bitmap on every side.
    EXPECT_TRUE(BitBlt(dest.dc(), 0, 0, 50, 50, src.dc(), -10, -10, SRCCOPY));
    EXPECT_EQ(dest.At(9, 9), RGB(255, 255, 255));
    EXPECT_EQ(dest.At(10, 10), RGB(0, 0, 255));
    EXPECT_EQ(dest.At(29, 29), RGB(0, 0, 255));
    EXPECT_EQ(dest.At(30, 30), RGB(255, 255, 255));
}

TEST_F(ClipTest, ARegionSelectedIntoAMemoryDcClipsIt) {
    Canvas c(40, 40, RGB(255, 255, 255));
    HRGN clip = CreateRectRgn(0, 0, 10, 10);
    HRGN second = CreateRectRgn(20, 20, 30, 30);
    // The clip becomes two separate 10 x 10 squares, hence a complex region.
    CombineRgn(clip, clip, second, RGN_OR);
    EXPECT_EQ(SelectClipRgn(c.dc(), clip), COMPLEXREGION);
    DeleteObject(clip); // the DC keeps its own copy
    DeleteObject(second);
    c.Fill(RGB(0, 0, 0));
    EXPECT_EQ(c.At(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(c.At(25, 25), RGB(0, 0, 0));
    EXPECT_EQ(c.At(15, 15), CLR_INVALID); // outside the clip GetPixel reads nothing
    SelectClipRgn(c.dc(), nullptr);
    // Once the clip is removed the pixel is readable again, and the fill never touched it.
    EXPECT_EQ(c.At(15, 15), RGB(255, 255, 255));
}

TEST_F(ClipTest, ABitmapGoesIntoOneDcAtATimeAndCannotBeDeletedThere) {
    HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateCompatibleBitmap(a, 4, 4);
    HGDIOBJ old = SelectObject(a, bm);
    ASSERT_NE(old, nullptr);
    // The bitmap is already in a, so b cannot take it.
    EXPECT_EQ(SelectObject(b, bm), nullptr);
    // A bitmap still selected into a DC cannot be deleted.
    EXPECT_FALSE(DeleteObject(bm));
    SelectObject(a, old);
    // After a takes back its old bitmap, b is free to select this one.
    EXPECT_NE(SelectObject(b, bm), nullptr);
    DeleteDC(b); // lets the bitmap go
    EXPECT_TRUE(DeleteObject(bm));
    // A deleted bitmap's handle can no longer be selected.
    EXPECT_EQ(SelectObject(a, bm), nullptr); // gone
    DeleteDC(a);
}

} // namespace
