#include "ui/scan_dialog.h"

#include "scan/main_window_controls.h"
#include "scan/notifications.h"
#include "scan/report_list.h"
#include "scan/scan_commands.h"
#include "scan/scan_state.h"
#include "ui/main_dialog_window.h"

using namespace win;

BEGIN_MESSAGE_MAP(CScanDialog, CDialog)
ON_MESSAGE(ProgressNotification, OnProgressNotification)
ON_MESSAGE(ReportNotification, OnReportNotification)
ON_WM_TIMER()
ON_BN_CLICKED(main_window::ScanButton, OnScan)
ON_BN_CLICKED(main_window::CloseButton, OnCloseButton)
ON_BN_CLICKED(main_window::OkButton, OnOkButton)
END_MESSAGE_MAP()

CScanDialog::CScanDialog(CWnd* parent) : CDialog(MainDialogTemplateId, parent) {
    appIcon = LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(AppIconId));
}

CScanDialog::~CScanDialog() {
    if (MainDialogWindow == this) MainDialogWindow = nullptr;
    if (searchFont) DeleteObject(searchFont);
}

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

BOOL CScanDialog::OnInitDialog() {
    CDialog::OnInitDialog(); // binds the controls
    HideScanControls();
    MainDialogWindow = this;
    // It names the window to FindWindowA (the single-instance test) and to the taskbar; the
    // caption-less window does not draw it.
    SetWindowText(AppTitle);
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

void CScanDialog::OnOK() {}

void CScanDialog::OnCancel() {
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
