/*
 * Handles the main window's messages and owns its GDI objects until destruction. The message table
 * routes the scan's two notifications to the current-file label and the results list, and the
 * timer and "SCAN" to the scan commands. Esc, the system close and "X" go through
 * AskToTerminateScan, and the window closes only when that returns false. Painting copies the skin
 * from skinDC. OnCtlColor gives the dialog and its static labels the shared white brush. A press
 * on the background starts the system's move loop.
 */
#include "ui/scan_dialog.h"

#include "scan/main_window_controls.h"
#include "state/notifications.h"
#include "scan/report_list.h"
#include "scan/scan_commands.h"
#include "state/scan_state.h"
#include "ui/main_dialog_window.h"
#include "ui/web_pages.h"

using namespace win;

// "DOWNLOAD" and "DLINK" share OnDownload; the Cancel button (id 2, IDCANCEL) reaches OnCancel
// through CDialog's own command handling, not through this table.
BEGIN_MESSAGE_MAP(CScanDialog, CDialog)
ON_MESSAGE(ProgressNotification, OnProgressNotification)
ON_MESSAGE(ReportNotification, OnReportNotification)
ON_WM_TIMER()
ON_WM_PAINT()
ON_BN_CLICKED(main_window::ScanButton, OnScan)
ON_BN_CLICKED(main_window::CloseButton, OnCloseButton)
ON_BN_CLICKED(main_window::DownloadButton, OnDownload)
ON_WM_CTLCOLOR()
ON_WM_MOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_BN_CLICKED(main_window::OkButton, OnOkButton)
ON_BN_CLICKED(main_window::DownloadLink, OnDownload)
ON_BN_CLICKED(main_window::UtilitiesLink, OnUtilities)
END_MESSAGE_MAP()

CScanDialog::CScanDialog(CWnd* parent) : CDialog(MainDialogTemplateId, parent) {
    appIcon = LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(AppIconId));
}

CScanDialog::~CScanDialog() {
    // The global is cleared only while it still names this object, so a newer window's
    // registration survives an older window's destruction.
    if (MainDialogWindow == this) MainDialogWindow = nullptr;
    if (searchFont) DeleteObject(searchFont);
    // The window object lives as long as the program; a test makes many of them.
    if (skinDC) {
        // The skin bitmap is selected out before the DC goes, because a bitmap still selected into
        // a DC cannot be deleted at the next step.
        if (skinDCPrevious) SelectObject(skinDC, skinDCPrevious);
        DeleteDC(skinDC);
    }
    if (skinBitmap) DeleteObject(skinBitmap);
}

// The first exchange subclasses each control, so the later AttachSkin calls find their buttons
// already bound and do not subclass them again.
void CScanDialog::DoDataExchange(CDataExchange* dx) {
    using namespace main_window;
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, OkButton, okButton);
    DDX_Control(dx, CancelButton, cancelButton);
    DDX_Control(dx, ScanButton, scanButton);
    DDX_Control(dx, DownloadButton, downloadButton);
    DDX_Control(dx, CloseButton, closeButton);
    DDX_Control(dx, ProgressFrame, progressFrame);
    DDX_Control(dx, CurrentFileLabel, currentFileLabel);
    DDX_Control(dx, SearchLabel, searchLabel);
    DDX_Control(dx, TitleLine, titleLine);
    DDX_Control(dx, SuiteLine, suiteLine);
    DDX_Control(dx, NoticeLine, noticeLine);
    DDX_Control(dx, HeadingLine, headingLine);
    DDX_Control(dx, DownloadLink, downloadLink);
    DDX_Control(dx, UtilitiesLink, utilitiesLink);
    DDX_Control(dx, Logo, logoButton);
    DDX_Control(dx, ResultsFrame, resultsFrame);
    DDX_Control(dx, ResultsList, resultsList);
}

void CScanDialog::OnOK() {}

void CScanDialog::OnCancel() {
    // Same path as "X" except for the question's title.
    if (!AskToTerminateScan(m_hWnd, AppTitle)) CDialog::OnCancel();
}

void CScanDialog::OnCloseButton() {
    if (!AskToTerminateScan(m_hWnd, CloseQuestionTitle)) CDialog::OnCancel();
}

void CScanDialog::OnOkButton() { EndDialog(IDOK); }

LRESULT CScanDialog::OnProgressNotification(WPARAM, LPARAM) {
    ShowDisplayPath(currentFileLabel.m_hWnd);
    return 0;
}

LRESULT CScanDialog::OnReportNotification(WPARAM, LPARAM) {
    AppendReportLine(resultsList.m_hWnd);
    return 0;
}

void CScanDialog::OnTimer(UINT_PTR) { ScanTimerHandler(m_hWnd); }

void CScanDialog::OnScan() { ScanCommand(m_hWnd, searchFont); }

void CScanDialog::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    // Without a skin the size is zero and nothing is copied.
    if (skinDC) BitBlt(dc, 0, 0, skinSize.cx, skinSize.cy, skinDC, 0, 0, SRCCOPY);
    EndPaint(m_hWnd, &ps);
}

HBRUSH CScanDialog::OnCtlColor(HDC dc, CWnd* window, UINT kind) {
    HBRUSH standard = CDialog::OnCtlColor(dc, window, kind);
    // Label text is drawn without its own background box, so the white brush shows behind it.
    SetBkMode(dc, TRANSPARENT);
    // The title line paints its own blue band.
    if (window && window->m_hWnd != m_hWnd && window->GetDlgCtrlID() == main_window::TitleLine) return standard;
    if (kind == CTLCOLOR_DLG || kind == CTLCOLOR_STATIC) return WhiteBrush;
    return standard;
}

void CScanDialog::OnLButtonDown(UINT, POINT point) {
    // Posted, not sent: the system's move loop starts once this press has been handled, as if
    // the caption had been grabbed. The move follows the cursor, so the client point serves.
    PostMessageA(m_hWnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    // The press also gets the dialog's default handling.
    Default();
}

void CScanDialog::OnDownload() { OpenWebPage(DownloadPage); }

void CScanDialog::OnUtilities() { OpenWebPage(UtilitiesPage); }
