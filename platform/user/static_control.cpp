// The STATIC class: text labels (left, centred, right) and bitmap pictures (SS_BITMAP with
// STM_SETIMAGE). A static lets mouse clicks through to its parent unless it has SS_NOTIFY.
#include "platform/user/builtin_classes.h"
#include "platform/user/control_paint.h"

namespace platform::user {

namespace {

// Holds the bitmap set by STM_SETIMAGE. The control never deletes it, and replacing it hands the
// previous handle back to the sender.
struct StaticData : WindowData {
    win::HANDLE image = nullptr;
};

// Created on first use; once a window has data, that data is taken to be StaticData.
StaticData& DataOf(Window& w) {
    if (!w.data) w.data = std::make_unique<StaticData>();
    return static_cast<StaticData&>(*w.data);
}

// The background is filled only when WM_CTLCOLORSTATIC yields a brush. A bitmap is copied at its
// own size to the client's top-left corner, unscaled. A missing or unreadable bitmap leaves just
// the background.
void PaintStatic(win::HWND h, Window& w, win::HDC dc) {
    win::RECT rc;
    win::GetClientRect(h, &rc);
    win::HBRUSH brush = ControlColors(h, dc, win::WM_CTLCOLORSTATIC);
    const win::DWORD kind = w.style & win::SS_TYPEMASK;
    if (brush) win::FillRect(dc, &rc, brush);
    if (kind == win::SS_BITMAP) {
        auto bmp = static_cast<win::HBITMAP>(DataOf(w).image);
        if (!bmp) return;
        win::BITMAP info{};
        if (!win::GetObjectA(bmp, sizeof(info), &info)) return;
        win::HDC mem = win::CreateCompatibleDC(dc);
        win::HGDIOBJ old = win::SelectObject(mem, bmp);
        win::BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, mem, 0, 0, win::SRCCOPY);
        win::SelectObject(mem, old);
        win::DeleteDC(mem);
        return;
    }
    win::UINT format = win::DT_WORDBREAK | win::DT_EXPANDTABS;
    if (kind == win::SS_CENTER) format |= win::DT_CENTER;
    if (kind == win::SS_RIGHT) format |= win::DT_RIGHT;
    // These two kinds replace the whole format: one line, no wrapping, left-aligned.
    if (kind == win::SS_LEFTNOWORDWRAP || kind == win::SS_SIMPLE) format = win::DT_SINGLELINE | win::DT_EXPANDTABS;
    if (w.style & win::SS_NOPREFIX) format |= win::DT_NOPREFIX;
    win::HGDIOBJ oldFont = SelectControlFont(h, dc);
    // Disabled labels draw grey; WM_ENABLE invalidates the label so the colour switches.
    if (!w.enabled()) win::SetTextColor(dc, win::GetSysColor(win::COLOR_GRAYTEXT));
    win::DrawTextA(dc, w.text.c_str(), static_cast<int>(w.text.size()), &rc, format);
    win::SelectObject(dc, oldFont);
}

} // namespace

win::LRESULT StaticProc(win::HWND h, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
    Window* w = Find(h);
    if (!w) return 0;
    StaticData& d = DataOf(*w);
    switch (msg) {
    // Without SS_NOTIFY, HTTRANSPARENT passes the hit test on to the window beneath.
    case win::WM_NCHITTEST: return (w->style & win::SS_NOTIFY) ? win::HTCLIENT : win::HTTRANSPARENT;
    case win::WM_GETDLGCODE: return win::DLGC_STATIC;
    case win::WM_SETTEXT: {
        win::LRESULT r = win::DefWindowProcA(h, msg, wp, lp);
        win::InvalidateRect(h, nullptr, win::TRUE);
        return r;
    }
    case win::WM_SETFONT:
        w->font = reinterpret_cast<win::HFONT>(wp);
        // lp is the redraw flag. The handle is only stored, and WM_GETFONT returns it.
        if (lp) win::InvalidateRect(h, nullptr, win::TRUE);
        return 0;
    case win::WM_GETFONT: return reinterpret_cast<win::LRESULT>(w->font);
    case win::WM_ENABLE: win::InvalidateRect(h, nullptr, win::TRUE); return 0;
    case win::STM_SETIMAGE: {
        // Any image type other than a bitmap changes nothing and returns 0.
        if (wp != win::IMAGE_BITMAP) return 0;
        win::HANDLE old = d.image;
        d.image = reinterpret_cast<win::HANDLE>(lp);
        win::InvalidateRect(h, nullptr, win::TRUE);
        return reinterpret_cast<win::LRESULT>(old);
    }
    case win::STM_GETIMAGE: return wp == win::IMAGE_BITMAP ? reinterpret_cast<win::LRESULT>(d.image) : 0;
    case win::WM_ERASEBKGND: return 1; // painted with the parent's brush in WM_PAINT
    case win::WM_PAINT: {
        win::PAINTSTRUCT ps;
        win::HDC dc = win::BeginPaint(h, &ps);
        // The window is looked up again after BeginPaint, so painting goes on only if it still
        // exists then.
        if (Window* again = Find(h)) PaintStatic(h, *again, dc);
        win::EndPaint(h, &ps);
        return 0;
    }
    default: return win::DefWindowProcA(h, msg, wp, lp);
    }
}

} // namespace platform::user
