// List box geometry, scrolling and painting.
#include <algorithm>

#include "platform/user/control_paint.h"
#include "platform/user/listbox.h"

namespace platform::user {

namespace {

// itemHeight above 0 marks the font as measured; WM_SETFONT zeroes it to force a new measurement.
// Both values are kept at least 1, so dividing by itemHeight elsewhere never sees zero, even if
// GetTextMetricsA leaves tm zeroed.
void MeasureFont(win::HWND h, ListBoxData& d) {
    if (d.itemHeight > 0) return;
    win::HDC dc = win::GetDC(h);
    win::HGDIOBJ old = SelectControlFont(h, dc);
    win::TEXTMETRICA tm{};
    win::GetTextMetricsA(dc, &tm);
    win::SelectObject(dc, old);
    win::ReleaseDC(h, dc);
    d.itemHeight = std::max<int>(1, tm.tmHeight);
    d.averageCharWidth = std::max<int>(1, tm.tmAveCharWidth);
}

} // namespace

// Creates the list state on first use and measures the font, so every caller gets a nonzero
// itemHeight. Existing data is cast as ListBoxData without a check.
ListBoxData& ListData(Window& w) {
    if (!w.data) w.data = std::make_unique<ListBoxData>();
    ListBoxData& d = static_cast<ListBoxData&>(*w.data);
    MeasureFont(w.handle, d);
    return d;
}

int VisibleLines(win::HWND h) {
    Window* w = Find(h);
    if (!w) return 1;
    ListBoxData& d = ListData(*w);
    win::RECT rc;
    win::GetClientRect(h, &rc);
    // Floor division: a 100-pixel client with 16-pixel lines holds 6 whole lines. A client shorter
    // than one line still counts as 1.
    return std::max(1, static_cast<int>(rc.bottom / d.itemHeight));
}

void UpdateListScrollBars(win::HWND h) {
    Window* w = Find(h);
    if (!w) return;
    ListBoxData& d = ListData(*w);
    const int count = static_cast<int>(d.lines.size());
    // The bars take client space, so deciding one can change the other: settle in two rounds.
    for (int round = 0; round < 2; ++round) {
        win::RECT rc;
        win::GetClientRect(h, &rc);
        const int page = std::max(1, static_cast<int>(rc.bottom / d.itemHeight));
        const bool always = (w->style & win::LBS_DISABLENOSCROLL) != 0;
        if (w->style & win::WS_VSCROLL) win::ShowScrollBar(h, win::SB_VERT, always || count > page);
        if (w->style & win::WS_HSCROLL) win::ShowScrollBar(h, win::SB_HORZ, always || d.horizontalExtent > rc.right);
    }
    win::RECT rc;
    win::GetClientRect(h, &rc);
    const int page = std::max(1, static_cast<int>(rc.bottom / d.itemHeight));
    // The top is clamped so the last page stays full. With 20 lines and 6 visible the top is at
    // most 14, and when every line fits it is 0.
    d.top = std::clamp(d.top, 0, std::max(0, count - page));
    d.xOffset = std::clamp(d.xOffset, 0, std::max(0, d.horizontalExtent - static_cast<int>(rc.right)));
    // The vertical range runs from 0 to count-1, with the visible lines as the page, so the thumb
    // size shows that share of the list. An empty list gives the range 0 to 0.
    win::SCROLLINFO v{sizeof(win::SCROLLINFO), win::SIF_ALL, 0, std::max(0, count - 1),
                      static_cast<win::UINT>(page), d.top, 0};
    win::SetScrollInfo(h, win::SB_VERT, &v, win::TRUE);
    // The horizontal range is in pixels from 0 to extent-1, with the client width (at least 1) as
    // the page.
    win::SCROLLINFO hs{sizeof(win::SCROLLINFO), win::SIF_ALL, 0, std::max(0, d.horizontalExtent - 1),
                       static_cast<win::UINT>(std::max<win::LONG>(rc.right, 1)), d.xOffset, 0};
    win::SetScrollInfo(h, win::SB_HORZ, &hs, win::TRUE);
}

void SetListTop(win::HWND h, int top) {
    Window* w = Find(h);
    if (!w) return;
    ListBoxData& d = ListData(*w);
    const int count = static_cast<int>(d.lines.size());
    top = std::clamp(top, 0, std::max(0, count - VisibleLines(h)));
    // An unchanged top causes no scroll-bar update or repaint. After a change,
    // UpdateListScrollBars moves the thumb.
    if (top == d.top) return;
    d.top = top;
    UpdateListScrollBars(h);
    win::InvalidateRect(h, nullptr, win::TRUE);
}

void SetListXOffset(win::HWND h, int x) {
    Window* w = Find(h);
    if (!w) return;
    ListBoxData& d = ListData(*w);
    win::RECT rc;
    win::GetClientRect(h, &rc);
    x = std::clamp(x, 0, std::max(0, d.horizontalExtent - static_cast<int>(rc.right)));
    if (x == d.xOffset) return;
    d.xOffset = x;
    UpdateListScrollBars(h);
    win::InvalidateRect(h, nullptr, win::TRUE);
}

void EnsureLineVisible(win::HWND h, int i) {
    Window* w = Find(h);
    if (!w || i < 0) return;
    ListBoxData& d = ListData(*w);
    const int page = VisibleLines(h);
    if (i < d.top) SetListTop(h, i);
    else if (i >= d.top + page) SetListTop(h, i - page + 1);
}

int LineAt(win::HWND h, win::POINT pt) {
    Window* w = Find(h);
    if (!w) return -1;
    ListBoxData& d = ListData(*w);
    if (pt.y < 0) return -1;
    const int i = d.top + pt.y / d.itemHeight;
    return i < static_cast<int>(d.lines.size()) ? i : -1;
}

void PaintListBox(win::HWND h, win::HDC dc) {
    Window* w = Find(h);
    if (!w) return;
    ListBoxData& d = ListData(*w);
    win::RECT rc;
    win::GetClientRect(h, &rc);
    // ControlColors lets the parent set the colours. Without a brush the background is not filled.
    win::HBRUSH brush = ControlColors(h, dc, win::WM_CTLCOLORLISTBOX);
    if (brush) win::FillRect(dc, &rc, brush);
    win::HGDIOBJ oldFont = SelectControlFont(h, dc);
    // The chosen text colour is kept so unselected lines return to it after a highlighted one, and
    // it is restored at the end.
    const win::COLORREF text = win::GetTextColor(dc);
    std::vector<win::INT> stops;
    const bool tabs = (w->style & win::LBS_USETABSTOPS) != 0;
    // Tab stops are in dialog template units: a quarter of the average character width each.
    for (int s : d.tabStops) stops.push_back(s * d.averageCharWidth / 4);
    // Without stops, tabs fall every 32 units. With an average width of 8 that is every 64 pixels.
    if (stops.empty()) stops.push_back(32 * d.averageCharWidth / 4);
    const int count = static_cast<int>(d.lines.size());
    // Only lines from the top down to the client bottom are drawn. A partly visible last line is
    // drawn and clipped.
    for (int i = d.top, y = 0; i < count && y < rc.bottom; ++i, y += d.itemHeight) {
        win::RECT line{0, y, rc.right, y + d.itemHeight};
        const bool selected = i == d.selected;
        if (selected) {
            win::FillRect(dc, &line, win::GetSysColorBrush(win::COLOR_HIGHLIGHT));
            win::SetTextColor(dc, win::GetSysColor(win::COLOR_HIGHLIGHTTEXT));
        } else {
            win::SetTextColor(dc, w->enabled() ? text : win::GetSysColor(win::COLOR_GRAYTEXT));
        }
        win::SetBkMode(dc, win::TRANSPARENT);
        const std::string& s = d.lines[static_cast<size_t>(i)];
        // A 2-pixel left margin, shifted left by the horizontal scroll.
        const int x = 2 - d.xOffset;
        if (tabs) {
            // Passing x as the tab origin measures the stops from the line's start, so they move
            // with the scroll.
            win::TabbedTextOutA(dc, x, y, s.c_str(), static_cast<int>(s.size()), static_cast<int>(stops.size()),
                                stops.data(), x);
        } else {
            win::TextOutA(dc, x, y, s.c_str(), static_cast<int>(s.size()));
        }
        // The focus rectangle marks the selected line only while the box has the focus.
        if (selected && d.focused) win::DrawFocusRect(dc, &line);
    }
    win::SetTextColor(dc, text);
    win::SelectObject(dc, oldFont);
}

} // namespace platform::user
