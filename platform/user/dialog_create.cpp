// Dialogs from templates: dialog units become pixels through the template font's own metrics.
#include <algorithm>
#include <cstring>

#include "platform/user/builtin_classes.h"
#include "platform/user/dialog.h"
#include "platform/user/window_state.h"

namespace platform::user {

// The font is deleted only when the dialog created it; WM_SETFONT clears ownership when it swaps
// in a different font.
DialogData::~DialogData() {
    if (ownsFont && font) win::DeleteObject(font);
}

DialogData* DialogDataOf(win::HWND hwnd) {
    Window* w = Find(hwnd);
    // dynamic_cast gives null when the window's data is not a DialogData, so ordinary windows are
    // not treated as dialogs.
    return w ? dynamic_cast<DialogData*>(w->data.get()) : nullptr;
}

void FontBaseUnits(win::HFONT font, int* baseX, int* baseY) {
    win::HDC dc = win::GetDC(nullptr);
    // A null font measures the stock system font; the old selection is put back before the DC is
    // released.
    win::HGDIOBJ old = win::SelectObject(dc, font ? static_cast<win::HGDIOBJ>(font) : win::GetStockObject(win::SYSTEM_FONT));
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    win::SIZE size{0, 0};
    // Example: 52 letters 390 pixels wide give 390 / 26 = 15 and (15 + 1) / 2 = 8, an average of
    // 7.5 rounded up; both units are at least 1.
    win::GetTextExtentPoint32A(dc, kLetters, 52, &size);
    win::TEXTMETRICA tm{};
    win::GetTextMetricsA(dc, &tm);
    win::SelectObject(dc, old);
    win::ReleaseDC(nullptr, dc);
    // (width of the 52 letters / 26 + 1) / 2 is the 52-letter average, rounded to nearest.
    *baseX = std::max(1, static_cast<int>((size.cx / 26 + 1) / 2));
    *baseY = std::max(1, static_cast<int>(tm.tmHeight));
}

namespace {

// Example: MulDiv(9, 96, 72) is (864 + 36) / 72 = 12; the 64-bit product keeps large inputs from
// overflowing int.
int MulDiv(int a, int b, int c) {
    long long v = static_cast<long long>(a) * b;
    // Rounds half away from zero, as MulDiv does.
    return static_cast<int>(v >= 0 ? (v + c / 2) / c : (v - c / 2) / c);
}

win::HFONT CreateTemplateFont(const resources::DialogTemplate& t) {
    if (!t.fontFace) return nullptr;
    win::HDC dc = win::GetDC(nullptr);
    const int dpi = win::GetDeviceCaps(dc, win::LOGPIXELSY);
    win::ReleaseDC(nullptr, dc);
    // The point size becomes pixels at the screen's vertical DPI; the negative height asks for
    // that character height rather than cell height.
    return win::CreateFontA(-MulDiv(t.pointSize, dpi, 72), 0, 0, 0, win::FW_NORMAL, 0, 0, 0, win::DEFAULT_CHARSET,
                            0, 0, 0, 0, t.fontFace);
}

// A throwaway Window carries the styles, so FrameOf measures the frame this dialog will have; the
// client rectangle is grown outward by it.
win::RECT WindowRectForClient(win::DWORD style, win::DWORD exStyle, win::RECT client) {
    Window probe;
    probe.style = style;
    probe.exStyle = exStyle;
    Frame f = FrameOf(probe);
    return {client.left - f.left, client.top - f.top, client.right + f.right, client.bottom + f.bottom};
}

} // namespace

win::HWND CreateDialogFromTemplate(win::HINSTANCE instance, const resources::DialogTemplate& t, win::HWND owner,
                                   win::DLGPROC proc, win::LPARAM param) {
    EnsureBuiltinClasses();
    auto data = std::make_unique<DialogData>();
    data->proc = proc;
    data->font = CreateTemplateFont(t);
    data->ownsFont = data->font != nullptr;
    FontBaseUnits(data->font, &data->baseX, &data->baseY);
    const int bx = data->baseX, by = data->baseY;

    // WS_VISIBLE is stripped so the dialog stays hidden while its controls are created and
    // WM_INITDIALOG runs; the template's flag is honoured at the end.
    win::DWORD style = t.style & ~win::WS_VISIBLE;
    win::DWORD exStyle = t.exStyle;
    if (t.style & win::DS_MODALFRAME) exStyle |= win::WS_EX_DLGMODALFRAME;
    // Horizontal dialog units are quarters of baseX and vertical ones eighths of baseY. Example:
    // baseX 7 and x 10 give (70 + 2) / 4 = 18 pixels.
    win::RECT client{MulDiv(t.x, bx, 4), MulDiv(t.y, by, 8), 0, 0};
    client.right = client.left + MulDiv(t.cx, bx, 4);
    client.bottom = client.top + MulDiv(t.cy, by, 8);
    if (!(style & win::WS_CHILD) && owner && !(t.style & win::DS_ABSALIGN)) {
        // A top-level dialog's position counts from its owner's client area.
        win::POINT o{0, 0};
        win::ClientToScreen(owner, &o);
        win::OffsetRect(&client, o.x, o.y);
    }
    win::RECT r = WindowRectForClient(style, exStyle, client);
    // For a top-level dialog the outer window, not the client area, starts at the template
    // position; a child keeps its frame around the client rectangle.
    if (!(style & win::WS_CHILD)) win::OffsetRect(&r, client.left - r.left, client.top - r.top);

    win::HWND dlg = win::CreateWindowExA(exStyle, "#32770", t.caption ? t.caption : "", style, r.left, r.top,
                                         r.right - r.left, r.bottom - r.top, owner, nullptr, instance, nullptr);
    if (!dlg) return nullptr;
    Window* w = Find(dlg);
    win::HFONT font = data->font;
    // The DialogData is attached only after creation; the WM_SETFONT below and every later message
    // find it through DialogDataOf.
    w->data = std::move(data);
    // Slot 1 holds the dialog procedure; slot 0 is the message result that DefDlgProcA clears
    // before each call.
    w->dialogLongs[1] = reinterpret_cast<win::LONG_PTR>(proc);
    if (font) Send(dlg, win::WM_SETFONT, reinterpret_cast<win::WPARAM>(font), 0);

    for (std::size_t i = 0; i < t.itemCount; ++i) {
        const resources::DialogItemTemplate& it = t.items[i];
        // Controls are always children, with WS_POPUP removed, and the template id travels as the
        // HMENU argument. Any control that fails destroys the whole dialog.
        win::HWND c = win::CreateWindowExA(it.exStyle, it.className, it.text ? it.text : "",
                                           (it.style | win::WS_CHILD) & ~win::WS_POPUP, MulDiv(it.x, bx, 4),
                                           MulDiv(it.y, by, 8), MulDiv(it.cx, bx, 4), MulDiv(it.cy, by, 8), dlg,
                                           reinterpret_cast<win::HMENU>(static_cast<std::uintptr_t>(it.id)),
                                           instance, nullptr);
        if (!c) {
            win::DestroyWindow(dlg);
            return nullptr;
        }
        if (font) Send(c, win::WM_SETFONT, reinterpret_cast<win::WPARAM>(font), 0);
    }
    win::HWND first = win::GetNextDlgTabItem(dlg, nullptr, win::FALSE);
    // wParam is the first tab stop; the procedure may destroy the dialog, hence the IsWindow
    // check.
    win::LRESULT setFocus = Send(dlg, win::WM_INITDIALOG, reinterpret_cast<win::WPARAM>(first), param);
    if (!win::IsWindow(dlg)) return nullptr;
    if (setFocus) {
        // The control chosen before WM_INITDIALOG may have been hidden or disabled by it.
        win::HWND target = first;
        Window* fw = Find(first);
        if (!fw || !fw->visible() || !fw->enabled()) target = win::GetNextDlgTabItem(dlg, nullptr, win::FALSE);
        // Only the choice is recorded here; RestoreFocus in DefDlgProcA applies it when the dialog
        // is activated or focused.
        if (DialogData* d = DialogDataOf(dlg)) d->lastFocus = target;
    }
    if (t.style & win::WS_VISIBLE) win::ShowWindow(dlg, win::SW_SHOW);
    return dlg;
}

} // namespace platform::user
