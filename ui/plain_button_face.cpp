/*
 * Draws a fallback face for a button: the system face colour, a one-pixel frame in the highlight
 * colour when highlighted, and the caption centred in grey or normal text.
 */
#include "ui/plain_button_face.h"

#include <string>

using namespace win;

void DrawPlainButtonFace(HDC dc, const RECT& area, HWND button, bool highlighted, bool disabled) {
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &area, GetSysColorBrush(highlighted ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
    // The extra character is for the terminating null. The string is then cut to the count
    // GetWindowTextA actually copied.
    std::string caption(static_cast<size_t>(GetWindowTextLengthA(button)) + 1, '\0');
    caption.resize(static_cast<size_t>(GetWindowTextA(button, caption.data(), static_cast<int>(caption.size()))));
    auto font = reinterpret_cast<HFONT>(SendMessageA(button, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    RECT text = area;
    DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The text colour, background mode and font are put back, so the caller's device context is
    // left as it was.
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    if (oldFont) SelectObject(dc, oldFont);
}
