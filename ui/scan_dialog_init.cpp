// The main window's initialisation: the scan's controls hidden, the texts, the layout fitted to
// the pixel design, the suite's line or the download links, the skin and its outline, the
// bitmap buttons and their hand cursors.
#include <cstdio>

#include "scan/main_window_controls.h"
#include "state/scan_state.h"
#include "ui/high_dpi.h"
#include "ui/main_dialog_window.h"
#include "ui/region_from_bitmap.h"
#include "ui/scale_child_windows.h"
#include "ui/scan_dialog.h"
#include "ui/suite_check.h"
#include "ui/title_font.h"

using namespace win;

HBRUSH WhiteBrush = nullptr;

BOOL CScanDialog::OnInitDialog() {
    CDialog::OnInitDialog(); // binds the controls
    HideScanControls();
    MainDialogWindow = this;
    CreateTitleFont(m_hWnd);
    SetTexts();

    HDC dc = GetDC();
    HighDpi = ScreenIsHighDpi(dc);
    // The controls are scaled by their screen coordinates: the window still stands at the
    // origin, where the template (no owner) put it.
    ScaleChildWindows(m_hWnd, DesignWidth, DesignHeight);
    MoveWindow(0, 0, MainWindowWidth, MainWindowHeight, TRUE);
    ShowSuiteOrLinks();

    // One brush for every main window of the process: a second window must not leak another.
    if (!WhiteBrush) WhiteBrush = CreateSolidBrush(RGB(255, 255, 255));
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(appIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(appIcon));
    // A system menu and a minimise box: the caption-less window can still be minimised and
    // closed from the taskbar.
    SetWindowLongA(m_hWnd, GWL_STYLE, GetWindowLongA(m_hWnd, GWL_STYLE) | static_cast<LONG>(WS_SYSMENU | WS_MINIMIZEBOX));
    LoadSkin();
    // The buttons take their bitmaps' sizes while the window is still hidden.
    AttachSkins();
    // It names the window to FindWindowA (the single-instance test) and to the taskbar; the
    // caption-less window does not draw it.
    SetWindowText(AppTitle);
    LoadHandCursors();
    ReleaseDC(dc);
    CentreOnScreen();
    return TRUE;
}

void CScanDialog::HideScanControls() {
    currentFileLabel.ShowWindow(SW_HIDE);
    progressFrame.ShowWindow(SW_HIDE);
    searchLabel.ShowWindow(SW_HIDE);
    resultsList.ShowWindow(SW_HIDE);
    resultsFrame.ShowWindow(SW_HIDE);
    cancelButton.ShowWindow(SW_HIDE);
    okButton.EnableWindow(FALSE);
    okButton.ShowWindow(SW_HIDE);
}

void CScanDialog::SetTexts() {
    char text[260];
    // The blanks at the seams come from the pieces themselves.
    std::snprintf(text, sizeof text, "%s%s%s%s", AppTitle, HeadingMiddle, ThreatFamilyName, " Trojan");
    headingLine.SetWindowText(text);
    std::snprintf(text, sizeof text, "for %s Trojan", ThreatFamilyName);
    titleLine.SetWindowText(text);
    noticeLine.SetWindowText(MakerNotice);
    suiteLine.SetWindowText(SuiteNotice);
}

void CScanDialog::ShowSuiteOrLinks() {
    if (IsSuiteInstalled()) {
        // "DOWNLOAD" stays in place, showing its disabled bitmap.
        downloadLink.EnableWindow(FALSE);
        downloadLink.ShowWindow(SW_HIDE);
        downloadButton.EnableWindow(FALSE);
    } else {
        suiteLine.ShowWindow(SW_HIDE);
    }
}

void CScanDialog::LoadSkin() {
    skinBitmap = static_cast<HBITMAP>(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(SkinBitmapId), IMAGE_BITMAP,
                                                 0, 0, LR_LOADMAP3DCOLORS));
    skinRegion = MakeRegionFromBitmap(skinBitmap, SkinKeyColor, 1);
    // Once SetWindowRgn has taken the region it is the window's; a refused one is still ours.
    if (skinRegion && !SetWindowRgn(m_hWnd, skinRegion, TRUE)) {
        DeleteObject(skinRegion);
        skinRegion = nullptr;
    }
    BITMAP bm{};
    if (skinBitmap && GetObjectA(skinBitmap, sizeof bm, &bm)) skinSize = SIZE{bm.bmWidth, bm.bmHeight};
    skinDC = CreateCompatibleDC(nullptr);
    if (skinDC && skinBitmap) skinDCPrevious = SelectObject(skinDC, skinBitmap);
}

void CScanDialog::AttachSkins() {
    using namespace main_window;
    okButton.AttachSkin(OkButton, this);
    cancelButton.AttachSkin(CancelButton, this);
    scanButton.AttachSkin(ScanButton, this);
    downloadButton.AttachSkin(DownloadButton, this);
    closeButton.AttachSkin(CloseButton, this);
    utilitiesLink.AttachSkin(UtilitiesLink, this);
    downloadLink.AttachSkin(DownloadLink, this);
    logoButton.AttachSkin(Logo, this);
}

void CScanDialog::LoadHandCursors() {
    // The logo keeps the normal cursor: it has no command.
    scanButton.LoadHandCursor();
    closeButton.LoadHandCursor();
    downloadButton.LoadHandCursor();
    okButton.LoadHandCursor();
    cancelButton.LoadHandCursor();
    downloadLink.LoadHandCursor();
    utilitiesLink.LoadHandCursor();
}

void CScanDialog::CentreOnScreen() {
    RECT window{};
    GetWindowRect(&window);
    // The window is larger than its outline: centring the window itself would put what the
    // person sees up and to the left of the middle.
    const int width = skinRegion ? skinSize.cx : window.right - window.left;
    const int height = skinRegion ? skinSize.cy : window.bottom - window.top;
    int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
