/*
 * Keeps one bold title font in a global: creating deletes any earlier font first, and deleting
 * resets the pointer, so a repeated deletion does nothing.
 */
#include "ui/title_font.h"

using namespace win;

HFONT TitleFont = nullptr;

HFONT CreateTitleFont(HWND window) {
    DeleteTitleFont();
    HGDIOBJ base = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    if (!base) base = GetStockObject(SYSTEM_FONT);
    LOGFONTA lf{};
    static_assert(sizeof lf == 60);
    if (!GetObjectA(base, sizeof lf, &lf)) return nullptr;
    // Positive height: cell height, not character height.
    lf.lfHeight = 15;
    lf.lfWeight = FW_BOLD;
    lf.lfUnderline = 0;
    lf.lfItalic = 0;
    TitleFont = CreateFontIndirectA(&lf);
    return TitleFont;
}

void DeleteTitleFont() {
    if (TitleFont) DeleteObject(TitleFont);
    TitleFont = nullptr;
}
