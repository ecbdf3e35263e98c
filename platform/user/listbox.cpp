// The LISTBOX class's messages: lines, selection, extent, scrolling by mouse and keys.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/user/builtin_classes.h"
#include "platform/user/listbox.h"

namespace platform::user {

namespace {

// Case-insensitive ordering for LBS_SORT lists. Each char goes through unsigned char before
// tolower, because a negative char value passed to tolower is undefined. For example, "apple"
// sorts before "Banana" because 'a' < 'b'.
bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// The parent gets WM_COMMAND with the control id in the low word, the notification code in the
// high word and the list box handle as lParam. Nothing is sent unless the box has LBS_NOTIFY and
// is a child window.
void Notify(win::HWND h, Window& w, win::WORD code) {
    if (!(w.style & win::LBS_NOTIFY) || !w.isChild()) return;
    Send(w.parent, win::WM_COMMAND, win::MAKEWPARAM(static_cast<win::WORD>(w.id), code), reinterpret_cast<win::LPARAM>(h));
}

// Returns early when i is already selected, so clicking the selected line again causes no repaint
// and no LBN_SELCHANGE. Otherwise it scrolls the line into view and repaints the whole box.
void Select(win::HWND h, int i, bool notify) {
    Window* w = Find(h);
    if (!w) return;
    ListBoxData& d = ListData(*w);
    if (i == d.selected) return;
    d.selected = i;
    EnsureLineVisible(h, i);
    win::InvalidateRect(h, nullptr, win::TRUE);
    if (notify) Notify(h, *w, win::LBN_SELCHANGE);
}

// Turns a scroll-bar code into a new top line (vertical) or pixel offset (horizontal) and hands it
// to SetListTop or SetListXOffset. Those clamp the value, so out-of-range results here are fine.
// Any other code, such as SB_ENDSCROLL, changes nothing.
win::LRESULT Scroll(win::HWND h, ListBoxData& d, bool vertical, win::WORD code, int thumb) {
    if (vertical) {
        const int page = VisibleLines(h);
        int top = d.top;
        switch (code) {
        case win::SB_LINEUP: --top; break;
        case win::SB_LINEDOWN: ++top; break;
        // A page step moves one line less than a page so one line stays in view. With 10 visible
        // lines, SB_PAGEDOWN from top 0 gives top 9. The max(1, ...) keeps a one-line box moving.
        case win::SB_PAGEUP: top -= std::max(1, page - 1); break;
        case win::SB_PAGEDOWN: top += std::max(1, page - 1); break;
        case win::SB_THUMBTRACK:
        case win::SB_THUMBPOSITION: top = thumb; break;
        case win::SB_TOP: top = 0; break;
        // The line count is past the last possible top; SetListTop clamps it to the count minus
        // the visible lines.
        case win::SB_BOTTOM: top = static_cast<int>(d.lines.size()); break;
        default: return 0;
        }
        SetListTop(h, top);
    } else {
        win::RECT rc;
        win::GetClientRect(h, &rc);
        int x = d.xOffset;
        switch (code) {
        case win::SB_LINELEFT: x -= d.averageCharWidth; break;
        case win::SB_LINERIGHT: x += d.averageCharWidth; break;
        // A horizontal page is the client width in pixels; the client rect starts at 0, so
        // rc.right is that width.
        case win::SB_PAGELEFT: x -= rc.right; break;
        case win::SB_PAGERIGHT: x += rc.right; break;
        case win::SB_THUMBTRACK:
        case win::SB_THUMBPOSITION: x = thumb; break;
        case win::SB_LEFT: x = 0; break;
        // SetListXOffset clamps this down to the extent minus the client width.
        case win::SB_RIGHT: x = d.horizontalExtent; break;
        default: return 0;
        }
        SetListXOffset(h, x);
    }
    return 0;
}

win::LRESULT Key(win::HWND h, Window& w, ListBoxData& d, win::UINT vk) {
    const int count = static_cast<int>(d.lines.size());
    if (vk == win::VK_LEFT || vk == win::VK_RIGHT) {
        return Scroll(h, d, false, vk == win::VK_LEFT ? win::SB_LINELEFT : win::SB_LINERIGHT, 0);
    }
    if (count == 0) return 0;
    const int page = VisibleLines(h);
    int cur = d.selected;
    int next = cur;
    switch (vk) {
    case win::VK_UP: next = cur < 0 ? 0 : cur - 1; break;
    case win::VK_DOWN: next = cur < 0 ? 0 : cur + 1; break;
    case win::VK_PRIOR: next = (cur < 0 ? 0 : cur) - std::max(1, page - 1); break;
    case win::VK_NEXT: next = (cur < 0 ? 0 : cur) + std::max(1, page - 1); break;
    case win::VK_HOME: next = 0; break;
    case win::VK_END: next = count - 1; break;
    default: return 0;
    }
    Select(h, std::clamp(next, 0, count - 1), true);
    (void)w;
    return 0;
}

// Copies the line and its terminating null, so the buffer must hold size()+1 chars. A zero buffer
// only returns the length. The index is an unsigned WPARAM, so -1 arrives as a huge value and gets
// LB_ERR.
win::LRESULT CopyLine(const ListBoxData& d, win::WPARAM index, win::LPARAM buffer) {
    if (index >= d.lines.size()) return win::LB_ERR;
    const std::string& s = d.lines[index];
    if (buffer) std::memcpy(reinterpret_cast<char*>(buffer), s.c_str(), s.size() + 1);
    return static_cast<win::LRESULT>(s.size());
}

} // namespace

win::LRESULT ListBoxProc(win::HWND h, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
    Window* w = Find(h);
    if (!w) return 0;
    ListBoxData& d = ListData(*w);
    const int count = static_cast<int>(d.lines.size());
    switch (msg) {
    case win::WM_CREATE:
        if (!(w->style & win::LBS_NOINTEGRALHEIGHT)) {
            // Without LBS_NOINTEGRALHEIGHT the box shrinks to show whole lines only.
            win::RECT rc;
            win::GetClientRect(h, &rc);
            // cut is the pixels left below the last whole line. A 100-pixel client with 16-pixel
            // lines gives cut 4. A box no taller than one line is left as it is.
            const int cut = rc.bottom % d.itemHeight;
            if (cut && rc.bottom > d.itemHeight) {
                // The outer window shrinks by cut. The frame is the same at either size, so the
                // client ends at 96 pixels, six whole lines.
                win::SetWindowPos(h, nullptr, 0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top - cut,
                                  win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE | win::SWP_NOREDRAW);
            }
        }
        UpdateListScrollBars(h);
        return 0;
    case win::LB_ADDSTRING:
    case win::LB_INSERTSTRING: {
        // A null string pointer is stored as an empty line.
        std::string s = lp ? reinterpret_cast<const char*>(lp) : "";
        int at = count;
        if (msg == win::LB_INSERTSTRING) {
            // Going through INT_PTR keeps -1 negative, which means append. An index equal to the
            // count also appends; a larger one fails.
            const int want = static_cast<int>(static_cast<win::INT_PTR>(wp));
            if (want > count) return win::LB_ERR;
            if (want >= 0) at = want;
        } else if (w->style & win::LBS_SORT) {
            // upper_bound puts the new string after any equal ones (ignoring case), so equal
            // strings stay in the order added. Adding "b" to {"a", "C"} gives index 1.
            at = static_cast<int>(std::upper_bound(d.lines.begin(), d.lines.end(), s, LessNoCase) - d.lines.begin());
        }
        d.lines.insert(d.lines.begin() + at, std::move(s));
        // Lines from at onward shift down one, so the selection index follows its string.
        if (d.selected >= at) ++d.selected;
        UpdateListScrollBars(h);
        win::InvalidateRect(h, nullptr, win::TRUE);
        return at;
    }
    case win::LB_DELETESTRING: {
        if (wp >= d.lines.size()) return win::LB_ERR;
        const int i = static_cast<int>(wp);
        d.lines.erase(d.lines.begin() + i);
        // Deleting the selected line clears the selection, and a selection below it shifts up one.
        // The answer is the number of lines left.
        if (d.selected == i) d.selected = -1;
        else if (d.selected > i) --d.selected;
        UpdateListScrollBars(h);
        win::InvalidateRect(h, nullptr, win::TRUE);
        return static_cast<win::LRESULT>(d.lines.size());
    }
    case win::LB_RESETCONTENT:
        d.lines.clear();
        d.selected = -1;
        d.top = 0;
        UpdateListScrollBars(h);
        win::InvalidateRect(h, nullptr, win::TRUE);
        return 0;
    case win::LB_GETCOUNT: return count;
    case win::LB_SETCURSEL: {
        const int i = static_cast<int>(static_cast<win::INT_PTR>(wp));
        // An index past the end (or -1) clears the selection and answers LB_ERR.
        if (i < 0 || i >= count) {
            if (d.selected != -1) {
                d.selected = -1;
                win::InvalidateRect(h, nullptr, win::TRUE);
            }
            return win::LB_ERR;
        }
        // No notification here, so a program setting the selection gets no LBN_SELCHANGE; only
        // mouse and key changes send one.
        Select(h, i, false);
        return i;
    }
    case win::LB_GETCURSEL: return d.selected < 0 ? win::LB_ERR : d.selected;
    case win::LB_GETTEXT: return CopyLine(d, wp, lp);
    case win::LB_GETTEXTLEN: return wp < d.lines.size() ? static_cast<win::LRESULT>(d.lines[wp].size()) : win::LB_ERR;
    case win::LB_SETTOPINDEX:
        // wp must name an existing line, except that 0 is accepted on an empty list. SetListTop
        // may still clamp the top lower so the last page stays full.
        if (wp >= d.lines.size() && !(wp == 0 && d.lines.empty())) return win::LB_ERR;
        SetListTop(h, static_cast<int>(wp));
        return 0;
    case win::LB_GETTOPINDEX: return d.top;
    case win::LB_SETHORIZONTALEXTENT:
        d.horizontalExtent = static_cast<int>(wp);
        UpdateListScrollBars(h);
        win::InvalidateRect(h, nullptr, win::TRUE);
        return 0;
    case win::LB_GETHORIZONTALEXTENT: return d.horizontalExtent;
    case win::LB_SETTABSTOPS: {
        d.tabStops.clear();
        const auto* stops = reinterpret_cast<const win::INT*>(lp);
        // Copies wp stop values. A null pointer or a zero count leaves the list empty, which
        // painting treats as one stop every 32 units.
        for (win::WPARAM i = 0; stops && i < wp; ++i) d.tabStops.push_back(stops[i]);
        return win::TRUE;
    }
    case win::LB_GETITEMHEIGHT: return d.itemHeight;
    case win::LB_GETITEMRECT: {
        auto* rc = reinterpret_cast<win::RECT*>(lp);
        if (!rc || wp >= d.lines.size()) return win::LB_ERR;
        win::RECT client;
        win::GetClientRect(h, &client);
        // y is measured from the top visible line and is not clipped. Lines above the top get a
        // negative y, and lines past the last visible line lie below the client area.
        const int y = (static_cast<int>(wp) - d.top) * d.itemHeight;
        *rc = win::RECT{0, y, client.right, y + d.itemHeight};
        return 0;
    }
    case win::WM_SETFONT:
        w->font = reinterpret_cast<win::HFONT>(wp);
        // Zeroing itemHeight makes the ListData call on the next line re-measure with the new
        // font; that call is made only for this effect. A nonzero lp asks for a redraw.
        d.itemHeight = 0;
        ListData(*w);
        UpdateListScrollBars(h);
        if (lp) win::InvalidateRect(h, nullptr, win::TRUE);
        return 0;
    case win::WM_GETFONT: return reinterpret_cast<win::LRESULT>(w->font);
    case win::WM_SIZE: UpdateListScrollBars(h); return 0;
    case win::WM_VSCROLL:
    case win::WM_HSCROLL:
        // The thumb position travels in the high word as a signed short.
        return Scroll(h, d, msg == win::WM_VSCROLL, win::LOWORD(wp), static_cast<short>(win::HIWORD(wp)));
    case win::WM_MOUSEWHEEL: {
        // One notch is WHEEL_DELTA and scrolls three lines. A positive delta (rolling forward)
        // moves the top up. A delta smaller than one notch truncates to zero and does nothing.
        const int notches = static_cast<short>(win::HIWORD(wp)) / win::WHEEL_DELTA;
        SetListTop(h, d.top - 3 * notches);
        return 0;
    }
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK: {
        // Setting focus runs other windows' focus handlers, so the box is looked up again and left
        // alone if it no longer exists.
        if (win::GetFocus() != h) win::SetFocus(h);
        if (!Find(h)) return 0;
        d.tracking = true;
        // Capture keeps mouse moves coming while the button is held outside the box. LineAt gives
        // -1 below the last line, which leaves the selection as it is.
        win::SetCapture(h);
        const int i = LineAt(h, win::POINT{win::GET_X_LPARAM(lp), win::GET_Y_LPARAM(lp)});
        if (i >= 0) Select(h, i, true);
        return 0;
    }
    case win::WM_MOUSEMOVE:
        // While the button is held, dragging moves the selection, notifying the parent on each
        // change.
        if (d.tracking) {
            const int i = LineAt(h, win::POINT{win::GET_X_LPARAM(lp), win::GET_Y_LPARAM(lp)});
            if (i >= 0) Select(h, i, true);
        }
        return 0;
    case win::WM_LBUTTONUP:
        if (d.tracking) {
            d.tracking = false;
            win::ReleaseCapture();
        }
        return 0;
    // Capture was taken elsewhere, so tracking stops without calling ReleaseCapture.
    case win::WM_CAPTURECHANGED: d.tracking = false; return 0;
    case win::WM_KEYDOWN: return Key(h, *w, d, static_cast<win::UINT>(wp));
    // The dialog manager passes arrow keys and characters to the box, so arrows reach Key instead
    // of moving focus between controls.
    case win::WM_GETDLGCODE: return win::DLGC_WANTARROWS | win::DLGC_WANTCHARS;
    case win::WM_SETFOCUS:
    case win::WM_KILLFOCUS:
        // Repaints without erasing. The focus rectangle on the selected line depends on focused.
        d.focused = msg == win::WM_SETFOCUS;
        win::InvalidateRect(h, nullptr, win::FALSE);
        return 0;
    case win::WM_ENABLE: win::InvalidateRect(h, nullptr, win::TRUE); return 0;
    // Reports the background as erased, because PaintListBox fills the whole client area itself.
    case win::WM_ERASEBKGND: return 1;
    case win::WM_PAINT: {
        win::PAINTSTRUCT ps;
        win::HDC dc = win::BeginPaint(h, &ps);
        PaintListBox(h, dc);
        win::EndPaint(h, &ps);
        return 0;
    }
    default: return win::DefWindowProcA(h, msg, wp, lp);
    }
}

} // namespace platform::user
