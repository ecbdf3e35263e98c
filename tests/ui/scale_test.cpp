#include <string>

#include "tests/ui/ui_fixture.h"
#include "ui/scale_child_windows.h"

namespace ui_testing {
namespace {

// A parent at the screen origin with a thin border, so that its client area starts one pixel
// in, and three children: two plain, one holding a child of its own.
class ScaleTest : public UiTest {
  protected:
    void Make(int clientWidth, int clientHeight) {
        parent_ = win::CreateWindowExA(0, "Static", "", win::WS_POPUP | win::WS_BORDER | win::WS_VISIBLE, 0, 0,
                                       clientWidth + 2, clientHeight + 2, nullptr, nullptr, nullptr, nullptr);
        a_ = Child(parent_, 101, 51, 301, 99);
        b_ = Child(parent_, 0, 0, 600, 337);
        c_ = Child(parent_, 400, 200, 100, 60);
        inner_ = Child(c_, 20, 10, 40, 21);
    }
    static win::HWND Child(win::HWND parent, int x, int y, int w, int h) {
        return win::CreateWindowExA(0, "Static", "", win::WS_CHILD | win::WS_VISIBLE, x, y, w, h, parent, nullptr, nullptr,
                                    nullptr);
    }
    // Place in the parent's client area and size.
    static win::RECT Placed(win::HWND h) {
        win::RECT r{};
        win::GetWindowRect(h, &r);
        win::MapWindowPoints(nullptr, win::GetParent(h), reinterpret_cast<win::LPPOINT>(&r), 2);
        return r;
    }
    static void Expect(win::HWND h, win::RECT want, const char* what) {
        const win::RECT got = Placed(h);
        EXPECT_TRUE(win::EqualRect(&got, &want)) << what << ": " << got.left << "," << got.top << "," << got.right << ","
                                                 << got.bottom;
    }
    win::HWND parent_ = nullptr, a_ = nullptr, b_ = nullptr, c_ = nullptr, inner_ = nullptr;
};

// Places (in the parent's client area) after scaling to the 600 x 337 design. Screen
// coordinates (one more than the client's, for the border) are divided and truncated, then
// made client coordinates again; a child's child keeps its place inside its parent, scaled.
struct ScaleCase {
    const char* name;
    int clientWidth, clientHeight;
    win::RECT a, b, c, inner;
};

class ScaleLayoutTest : public ScaleTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleLayoutTest, ChildrenTakeTheirScaledPlaces) {
    const ScaleCase& k = GetParam();
    Make(k.clientWidth, k.clientHeight);
    EXPECT_TRUE(ScaleChildWindows(parent_, 600, 337));
    Expect(a_, k.a, "a");
    Expect(b_, k.b, "b");
    Expect(c_, k.c, "c");
    Expect(inner_, k.inner, "inner");
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ScaleLayoutTest,
    ::testing::Values(
        // At the design size everything stays where it is.
        ScaleCase{"Design", 600, 337, {101, 51, 402, 150}, {0, 0, 600, 337}, {400, 200, 500, 260}, {20, 10, 60, 31}},
        ScaleCase{"TwiceLarger", 1200, 674, {50, 25, 200, 74}, {-1, -1, 299, 168}, {199, 99, 249, 129}, {10, 5, 30, 15}},
        ScaleCase{"HalfWide", 300, 337, {203, 51, 805, 150}, {1, 0, 1201, 337}, {801, 200, 1001, 260}, {40, 10, 120, 31}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScaleTest, AZeroSizeMovesNothing) {
    Make(600, 337);
    EXPECT_FALSE(ScaleChildWindows(parent_, 0, 337));
    EXPECT_FALSE(ScaleChildWindows(parent_, 600, 0));
    Expect(a_, {101, 51, 402, 150}, "a");
}

} // namespace
} // namespace ui_testing
