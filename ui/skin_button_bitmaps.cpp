// Where a bitmap button gets its pictures and its size: the program's bitmaps named after the
// caption ("SCAN" finds "SCAN_FOCUS", "SCAN_NOTFOCUS", "SCAN_DISABLE"; names are matched
// without regard to case, so "Cancel" finds "CANCEL_FOCUS").
#include <string>

#include "ui/skin_button.h"

using namespace win;

namespace {

HBITMAP LoadProgramBitmap(LPCSTR name) {
    // The standard greys of the pictures' colour tables become the user's 3D colours.
    return static_cast<HBITMAP>(LoadImageA(AfxGetResourceHandle(), name, IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
}

} // namespace

BOOL CSkinButton::AttachSkin(UINT controlId, CWnd* parent) {
    if (!m_hWnd && !SubclassDlgItem(controlId, parent)) return FALSE;
    const std::string caption = GetWindowText();
    if (caption.empty()) return FALSE;
    LoadStateBitmaps((caption + "_FOCUS").c_str(), (caption + "_NOTFOCUS").c_str(), (caption + "_DISABLE").c_str());
    return TRUE;
}

BOOL CSkinButton::LoadStateBitmaps(LPCSTR focusName, LPCSTR notFocusName, LPCSTR disableName) {
    DeleteStateBitmaps();
    focusBitmap = LoadProgramBitmap(focusName);
    if (!focusBitmap) return FALSE;
    notFocusBitmap = LoadProgramBitmap(notFocusName);
    if (!notFocusBitmap) return FALSE;
    disableBitmap = LoadProgramBitmap(disableName); // most buttons have none
    return FitToBitmap();
}

BOOL CSkinButton::FitToBitmap() {
    BITMAP bm{};
    if (!notFocusBitmap || !GetObjectA(notFocusBitmap, sizeof bm, &bm)) return FALSE;
    constexpr UINT kKeepPlaceNoRedraw = SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE;
    static_assert(kKeepPlaceNoRedraw == 0x1E);
    if (!SetWindowPos(nullptr, 0, 0, bm.bmWidth, bm.bmHeight, kKeepPlaceNoRedraw)) return FALSE;
    SetRect(&hotRect, 0, 0, bm.bmWidth, bm.bmHeight);
    return TRUE;
}
