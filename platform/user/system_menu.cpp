/*
 * Builds the system menu from the window's styles, measures it with the menu font, and shows it as
 * a popup of class "#32768" placed wholly on the screen. The item list and the selected index live
 * in a MenuState attached as the popup's window data. MenuProc paints from that state, and Track's
 * modal loop over raw input changes the selection and picks a command. The popup is destroyed
 * before the command reaches the owner as WM_SYSCOMMAND, so the owner never handles it with the
 * menu still on screen.
 */
#include "platform/user/system_menu.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/user/builtin_classes.h"
#include "platform/user/control_paint.h"
#include "platform/user/nonclient.h"
#include "platform/user/window_state.h"

namespace platform::user {

namespace {

// The classic popup menu's measures, in pixels.
constexpr int kBorder = 3;        // raised edge and one pixel of face
constexpr int kItemHeight = 17;   // an item of the 8-point menu font
constexpr int kSeparator = 9;     // a separator's height, its groove in the middle
constexpr int kTextLeft = 17;     // the check-mark column before the text
constexpr int kTextRight = 17;    // the submenu-arrow column after the shortcut
constexpr int kShortcutGap = 24;  // between the longest text and the shortcuts

// Created once and kept. MenuSize measures with the same font PaintMenu draws with, so the popup's
// width fits its text.
win::HFONT MenuFont() {
    static win::HFONT font = win::CreateFontA(-11, 0, 0, 0, win::FW_NORMAL, 0, 0, 0, win::ANSI_CHARSET, 0, 0, 0,
                                              0, "MS Sans Serif");
    return font;
}

struct MenuState final : WindowData {
    std::vector<SystemMenuItem> items;
    int selected = -1;
};

// Null when the window is gone or its data is not a menu's state.
MenuState* StateOf(win::HWND menu) {
    Window* w = Find(menu);
    return w ? dynamic_cast<MenuState*>(w->data.get()) : nullptr;
}

// An empty text marks a separator, so a default-constructed item is one.
bool IsSeparator(const SystemMenuItem& item) { return !*item.text; }

int HeightOf(const SystemMenuItem& item) { return IsSeparator(item) ? kSeparator : kItemHeight; }

// The item's rectangle in the menu's client coordinates.
win::RECT ItemRect(const MenuState& s, int index, int width) {
    // Sums the heights above. For Restore, Move, Minimize, a separator and Close, Close's top is 3
    // + 3*17 + 9 = 63.
    int top = kBorder;
    for (int i = 0; i < index; ++i) top += HeightOf(s.items[static_cast<std::size_t>(i)]);
    return {kBorder, top, width - kBorder, top + HeightOf(s.items[static_cast<std::size_t>(index)])};
}

int Width(win::HWND menu) {
    win::RECT r;
    win::GetClientRect(menu, &r);
    return r.right;
}

// The item under a screen point that can be selected, or -1.
int ItemAt(win::HWND menu, const MenuState& s, win::POINT screen) {
    // Separators never match, and a point on the border gives -1. Disabled items do match, so they
    // highlight under the mouse, but choose refuses them.
    win::ScreenToClient(menu, &screen);
    const int width = Width(menu);
    for (int i = 0; i < static_cast<int>(s.items.size()); ++i) {
        win::RECT r = ItemRect(s, i, width);
        if (!IsSeparator(s.items[static_cast<std::size_t>(i)]) && win::PtInRect(&r, screen)) return i;
    }
    return -1;
}

void Select(win::HWND menu, MenuState& s, int index) {
    // Only the old and new items' rectangles are invalidated.
    if (s.selected == index) return;
    const int width = Width(menu);
    for (int i : {s.selected, index}) {
        if (i < 0) continue;
        win::RECT r = ItemRect(s, i, width);
        win::InvalidateRect(menu, &r, win::FALSE);
    }
    s.selected = index;
}

// The next item in `step`'s direction (wrapping round) that can be chosen; -1 when none.
int NextEnabled(const MenuState& s, int from, int step) {
    const int n = static_cast<int>(s.items.size());
    // With nothing selected, the scan starts just outside the list, so down begins at item 0 and
    // up at the last. The double modulo wraps negative indexes: going up from Move (1) with
    // Restore disabled skips 0 and lands on 4, Close. An empty list gives -1.
    const int start = from >= 0 ? from : (step > 0 ? -1 : 0);
    for (int k = 1; k <= n; ++k) {
        const int i = ((start + step * k) % n + n) % n;
        const SystemMenuItem& item = s.items[static_cast<std::size_t>(i)];
        if (!IsSeparator(item) && item.enabled) return i;
    }
    return -1;
}

char Mnemonic(const SystemMenuItem& item) {
    // Only the first '&' counts. The letter is uppercased because it is compared with a
    // virtual-key code, which for letters is the uppercase character.
    const char* amp = std::strchr(item.text, '&');
    return amp && amp[1] ? static_cast<char>(std::toupper(static_cast<unsigned char>(amp[1]))) : 0;
}

std::string WithoutMnemonic(const char* text) {
    // DrawTextA hides the prefix character, so the text is measured without it.
    std::string s;
    for (const char* p = text; *p; ++p) {
        if (*p != '&') s += *p;
    }
    return s;
}

void PaintItem(win::HDC dc, const SystemMenuItem& item, win::RECT r, bool selected) {
    if (IsSeparator(item)) {
        const int y = (r.top + r.bottom) / 2 - 1;
        win::RECT groove{r.left + 1, y, r.right - 1, y + 1};
        win::FillRect(dc, &groove, win::GetSysColorBrush(win::COLOR_BTNSHADOW));
        win::OffsetRect(&groove, 0, 1);
        win::FillRect(dc, &groove, win::GetSysColorBrush(win::COLOR_BTNHIGHLIGHT));
        return;
    }
    win::FillRect(dc, &r, win::GetSysColorBrush(selected ? win::COLOR_HIGHLIGHT : win::COLOR_MENU));
    // The text goes left and the shortcut right in one rectangle; DT_NOPREFIX keeps any '&' in the
    // shortcut literal. dx and dy shift both for the etched shadow.
    auto text = [&](int dx, int dy, int color) {
        win::SetTextColor(dc, win::GetSysColor(color));
        win::RECT left{r.left + kTextLeft + dx, r.top + dy, r.right - kTextRight + dx, r.bottom + dy};
        win::DrawTextA(dc, item.text, -1, &left, win::DT_LEFT | win::DT_VCENTER | win::DT_SINGLELINE);
        win::DrawTextA(dc, item.shortcut, -1, &left,
                       win::DT_RIGHT | win::DT_VCENTER | win::DT_SINGLELINE | win::DT_NOPREFIX);
    };
    if (item.enabled) {
        text(0, 0, selected ? win::COLOR_HIGHLIGHTTEXT : win::COLOR_MENUTEXT);
    } else if (selected) {
        // On the highlight a disabled item is plain grey; the etched look is only for the menu
        // background.
        text(0, 0, win::COLOR_GRAYTEXT);
    } else {
        // Greyed as the classic look etches it: a white shadow under the grey text.
        text(1, 1, win::COLOR_BTNHIGHLIGHT);
        text(0, 0, win::COLOR_BTNSHADOW);
    }
}

void PaintMenu(win::HWND menu) {
    win::PAINTSTRUCT ps;
    win::HDC dc = win::BeginPaint(menu, &ps);
    if (MenuState* s = StateOf(menu)) {
        win::RECT all;
        win::GetClientRect(menu, &all);
        win::FillRect(dc, &all, win::GetSysColorBrush(win::COLOR_MENU));
        DrawEdge3D(dc, all, false);
        win::HGDIOBJ old = win::SelectObject(dc, MenuFont());
        win::SetBkMode(dc, win::TRANSPARENT);
        for (int i = 0; i < static_cast<int>(s->items.size()); ++i) {
            PaintItem(dc, s->items[static_cast<std::size_t>(i)], ItemRect(*s, i, all.right), i == s->selected);
        }
        win::SelectObject(dc, old);
    }
    win::EndPaint(menu, &ps);
}

win::SIZE MenuSize(const std::vector<SystemMenuItem>& items) {
    win::HDC dc = win::GetDC(nullptr);
    win::HGDIOBJ old = win::SelectObject(dc, MenuFont());
    int text = 0, shortcut = 0, height = 2 * kBorder;
    for (const SystemMenuItem& item : items) {
        height += HeightOf(item);
        win::SIZE size{};
        const std::string plain = WithoutMnemonic(item.text);
        win::GetTextExtentPoint32A(dc, plain.c_str(), static_cast<int>(plain.size()), &size);
        text = std::max(text, static_cast<int>(size.cx));
        win::GetTextExtentPoint32A(dc, item.shortcut, static_cast<int>(std::strlen(item.shortcut)), &size);
        shortcut = std::max(shortcut, static_cast<int>(size.cx));
    }
    win::SelectObject(dc, old);
    win::ReleaseDC(nullptr, dc);
    // With text 60 and shortcuts 30 pixels wide: 6 + 17 + 60 + 24 + 30 + 17 = 154. The gap drops
    // out when no item has a shortcut. The usual five rows give a height of 6 + 4*17 + 9 = 83.
    const int width = 2 * kBorder + kTextLeft + text + (shortcut ? kShortcutGap + shortcut : 0) + kTextRight;
    return {width, height};
}

// Runs the menu's modal loop; the chosen command, or 0 when it was cancelled.
win::WPARAM Track(win::HWND hwnd, win::HWND menu, bool fromKeyboard) {
    MenuState* s = StateOf(menu);
    if (fromKeyboard) Select(menu, *s, NextEnabled(*s, -1, 1));
    win::WPARAM chosen = 0;
    // Refuses -1 and disabled items; only an accepted item ends the loop with a command.
    auto choose = [&](int index) {
        if (index < 0) return false;
        const SystemMenuItem& item = s->items[static_cast<std::size_t>(index)];
        if (!item.enabled) return false;
        chosen = item.command;
        return true;
    };
    TrackMouse([&](const RawInput& in) {
        // The state is fetched again for each event. If the owner or the menu is gone, the loop
        // ends with nothing chosen.
        if (!Find(hwnd) || !(s = StateOf(menu))) return false;
        win::RECT box;
        win::GetWindowRect(menu, &box);
        const bool inside = win::PtInRect(&box, in.pt) != 0;
        switch (in.kind) {
        case RawInput::Kind::MouseMove:
            if (inside) Select(menu, *s, ItemAt(menu, *s, in.pt));
            return true;
        case RawInput::Kind::MouseDown: return inside; // a press elsewhere closes the menu
        // Releasing over an enabled item chooses it. A release anywhere else keeps the menu open.
        case RawInput::Kind::MouseUp: return !(inside && choose(ItemAt(menu, *s, in.pt)));
        case RawInput::Kind::KeyDown:
            switch (in.vk) {
            case win::VK_ESCAPE:
            case win::VK_MENU: return false;
            case win::VK_UP: Select(menu, *s, NextEnabled(*s, s->selected, -1)); return true;
            case win::VK_DOWN: Select(menu, *s, NextEnabled(*s, s->selected, 1)); return true;
            // With nothing selected, Enter leaves the menu open.
            case win::VK_RETURN: return !choose(s->selected);
            default:
                // The first item whose letter matches decides. An enabled one is chosen; a
                // disabled one leaves the menu open.
                for (int i = 0; i < static_cast<int>(s->items.size()); ++i) {
                    const SystemMenuItem& item = s->items[static_cast<std::size_t>(i)];
                    if (Mnemonic(item) && Mnemonic(item) == static_cast<char>(in.vk)) return !choose(i);
                }
                return true;
            }
        default: return true;
        }
    });
    return chosen;
}

} // namespace

std::vector<SystemMenuItem> SystemMenuItems(const Window& w) {
    // Restore is enabled only while minimized, Move and Minimize only while not. Restore and
    // Minimize exist only with WS_MINIMIZEBOX; Close is always there and enabled.
    const bool minimized = (w.style & win::WS_MINIMIZE) != 0;
    std::vector<SystemMenuItem> items;
    if (w.style & win::WS_MINIMIZEBOX) items.push_back({"&Restore", "", win::SC_RESTORE, minimized});
    items.push_back({"&Move", "", win::SC_MOVE, !minimized});
    if (w.style & win::WS_MINIMIZEBOX) items.push_back({"Mi&nimize", "", win::SC_MINIMIZE, !minimized});
    items.push_back({});
    items.push_back({"&Close", "Alt+F4", win::SC_CLOSE, true});
    return items;
}

win::POINT SystemMenuOrigin(const Window& w) {
    if (FrameOf(w).caption) {
        win::RECT cap = CaptionRect(w);
        return {cap.left, cap.bottom + 1};
    }
    return {w.rect.left, w.rect.top};
}

void TrackSystemMenu(win::HWND hwnd, win::POINT at, bool fromKeyboard) {
    Window* w = Find(hwnd);
    // Child windows get no system menu. The built-in classes are registered first, so "#32768" can
    // be created.
    if (!w || w->isChild()) return;
    EnsureBuiltinClasses();
    std::vector<SystemMenuItem> items = SystemMenuItems(*w);
    const win::SIZE size = MenuSize(items);
    // Wholly on the screen: moved left or up where it would leave it.
    const int x = std::max(0, std::min(static_cast<int>(at.x), win::GetSystemMetrics(win::SM_CXSCREEN) - size.cx));
    // On a 640-pixel-wide screen with a 154-pixel menu, at.x 600 gives min(600, 486) = 486.
    const int y = std::max(0, std::min(static_cast<int>(at.y), win::GetSystemMetrics(win::SM_CYSCREEN) - size.cy));
    win::HWND menu = win::CreateWindowExA(win::WS_EX_TOPMOST | win::WS_EX_TOOLWINDOW, "#32768", "", win::WS_POPUP, x,
                                          y, size.cx, size.cy, hwnd, nullptr, nullptr, nullptr);
    if (!menu) return;
    // The state is attached before the window is shown, so the first paint finds the items.
    auto state = std::make_unique<MenuState>();
    state->items = std::move(items);
    Find(menu)->data = std::move(state);
    // Shown without activation, and MA_NOACTIVATE keeps clicks from activating it, so the owner
    // stays active while tracking.
    win::ShowWindow(menu, win::SW_SHOWNOACTIVATE);
    const win::WPARAM chosen = Track(hwnd, menu, fromKeyboard);
    win::DestroyWindow(menu);
    // Sent only when something was chosen and the owner still exists.
    if (chosen && Find(hwnd)) Send(hwnd, win::WM_SYSCOMMAND, chosen, 0);
}

win::LRESULT MenuProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
    switch (msg) {
    case win::WM_PAINT: PaintMenu(hwnd); return 0;
    case win::WM_ERASEBKGND: return 1; // the paint covers it all
    case win::WM_MOUSEACTIVATE: return 3; // MA_NOACTIVATE
    default: return win::DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

} // namespace platform::user
