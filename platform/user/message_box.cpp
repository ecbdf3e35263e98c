// MessageBoxA: the system's plain modal box with a text and the buttons its type asks for,
// laid out from the text's size like the system's own.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/user/dialog.h"
#include "platform/user/window_state.h"

namespace platform::user {
namespace {

// Buttons are (command id, label) pairs in left-to-right order; the first becomes the default
// button.
struct BoxSpec {
    std::vector<std::pair<int, const char*>> buttons;
    int escapeResult = 0; // 0: Esc and the close box do nothing
};

// Only the MB_TYPEMASK bits count; any value not listed, such as MB_OK, gives a single OK button.
// Abort/Retry/Ignore and Yes/No have an escapeResult of 0, so Esc does not close them.
BoxSpec SpecFor(win::UINT type) {
    switch (type & win::MB_TYPEMASK) {
    case win::MB_OKCANCEL: return {{{win::IDOK, "OK"}, {win::IDCANCEL, "Cancel"}}, win::IDCANCEL};
    case win::MB_ABORTRETRYIGNORE: return {{{win::IDABORT, "&Abort"}, {win::IDRETRY, "&Retry"}, {win::IDIGNORE, "&Ignore"}}, 0};
    case win::MB_YESNOCANCEL: return {{{win::IDYES, "&Yes"}, {win::IDNO, "&No"}, {win::IDCANCEL, "Cancel"}}, win::IDCANCEL};
    case win::MB_YESNO: return {{{win::IDYES, "&Yes"}, {win::IDNO, "&No"}}, 0};
    case win::MB_RETRYCANCEL: return {{{win::IDRETRY, "&Retry"}, {win::IDCANCEL, "Cancel"}}, win::IDCANCEL};
    default: return {{{win::IDOK, "OK"}}, win::IDOK};
    }
}

struct BoxState {
    BoxSpec spec;
};

win::INT_PTR BoxProc(win::HWND dlg, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
    if (msg == win::WM_INITDIALOG) {
        // lp is the BoxState from MessageBoxA. It stays in DWL_USER for WM_COMMAND, and it lives
        // on MessageBoxA's stack for the whole modal loop.
        win::SetWindowLongPtrA(dlg, win::DWL_USER, lp);
        // Centred on the screen, as the system places its message boxes.
        win::RECT r;
        win::GetWindowRect(dlg, &r);
        const int w = r.right - r.left, h = r.bottom - r.top;
        win::MoveWindow(dlg, (win::GetSystemMetrics(win::SM_CXSCREEN) - w) / 2,
                        (win::GetSystemMetrics(win::SM_CYSCREEN) - h) / 2, w, h, win::FALSE);
        return win::TRUE;
    }
    if (msg == win::WM_COMMAND) {
        auto* state = reinterpret_cast<BoxState*>(win::GetWindowLongPtrA(dlg, win::DWL_USER));
        const int id = win::LOWORD(wp);
        // A command ends the dialog only when it matches one of this box's buttons and that
        // control exists; the button id becomes the result.
        for (auto& [bid, text] : state->spec.buttons) {
            if (bid == id && win::GetDlgItem(dlg, id)) {
                win::EndDialog(dlg, id);
                return win::TRUE;
            }
        }
        // IDCANCEL that is not a button here maps to escapeResult. A plain OK box ends with IDOK;
        // a result of 0 means the command is ignored.
        if (id == win::IDCANCEL && state->spec.escapeResult) win::EndDialog(dlg, state->spec.escapeResult);
        return win::TRUE;
    }
    return win::FALSE;
}

} // namespace
} // namespace platform::user

namespace win {

using namespace platform::user;

// Returns the id of the button pressed, taken from DialogBoxFromTemplate.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    BoxState state{SpecFor(type)};
    const std::string body = text ? text : "";
    // Measure the text in the box's font to size the box, in dialog units.
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    // These base units stay as they are unless FontBaseUnits replaces them.
    int bx = 6, by = 13;
    FontBaseUnits(font, &bx, &by);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    // The text wraps at 400 pixels. DT_CALCRECT only measures, filling in calc.right and
    // calc.bottom.
    RECT calc{0, 0, 400, 0};
    DrawTextA(dc, body.c_str(), static_cast<int>(body.size()), &calc, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    // Pixels become dialog units, rounding up. A horizontal unit is a quarter of the base width,
    // so 250 pixels with bx 6 gives (1000+5)/6 = 167, plus 2 is 169. A vertical unit is an eighth
    // of the base height, and the text is at least 8 units tall.
    const short textW = static_cast<short>((calc.right * 4 + bx - 1) / bx + 2);
    const short textH = static_cast<short>(std::max<LONG>((calc.bottom * 8 + by - 1) / by, 8));
    // Each button is 50 units wide with 4 between them: three buttons take 3*54-4 = 158.
    const short buttonsW = static_cast<short>(state.spec.buttons.size() * 54 - 4);
    // The box is as wide as the wider of the text and the button row, with 10 units on each side.
    const short width = static_cast<short>(std::max<int>(textW + 20, buttonsW + 20));
    const short buttonsY = static_cast<short>(10 + textH + 10);
    std::vector<platform::resources::DialogItemTemplate> items;
    items.push_back({"Static", body.c_str(), 0xFFFF, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 10, 10, textW, textH});
    // The button row is centred in the box.
    short x = static_cast<short>((width - buttonsW) / 2);
    for (size_t i = 0; i < state.spec.buttons.size(); ++i) {
        auto& [id, label] = state.spec.buttons[i];
        // The first button is the default and starts the tab group.
        const DWORD kind = i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        items.push_back({"Button", label, static_cast<WORD>(id), WS_VISIBLE | WS_TABSTOP | kind | (i == 0 ? WS_GROUP : 0u),
                         0, x, buttonsY, 50, 14});
        x = static_cast<short>(x + 54);
    }
    // Height is the button row's y plus 14 for the buttons and a 7-unit bottom margin. A null
    // caption shows "Error".
    platform::resources::DialogTemplate t{0, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0,
                                          0, 0, width, static_cast<short>(buttonsY + 14 + 7),
                                          caption ? caption : "Error", "MS Sans Serif", 8, items.data(), items.size()};
    INT_PTR r = DialogBoxFromTemplate(nullptr, t, owner, BoxProc, reinterpret_cast<LPARAM>(&state));
    return static_cast<int>(r);
}

} // namespace win
