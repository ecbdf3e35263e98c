#include "ui/color_static.h"

#include "ui/title_font.h"

using namespace win;

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CColorStatic::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    GetClientRect(&labelRect);
    labelText = GetWindowText();
    SetTextColor(dc, textColor);
    HGDIOBJ oldFont = TitleFont ? SelectObject(dc, TitleFont) : nullptr;
    SetBkColor(dc, TitleLineBlue);
    // The whole control takes the blue first: the label never erases its own background, so a
    // shorter text would otherwise leave the ends of the old one standing. Over the skin, whose
    // title band is this same blue, it looks no different.
    if (HBRUSH blue = CreateSolidBrush(TitleLineBlue)) {
        FillRect(dc, &labelRect, blue);
        DeleteObject(blue);
    }
    // Without DT_SINGLELINE the vertical centring has no effect: the text sits at the top.
    static_assert((DT_CENTER | DT_VCENTER) == 5);
    DrawTextA(dc, labelText.c_str(), static_cast<int>(labelText.size()), &labelRect, DT_CENTER | DT_VCENTER);
    if (oldFont) SelectObject(dc, oldFont);
    EndPaint(m_hWnd, &ps);
}
