#include "ui/scan_app.h"

#include "state/scan_state.h"
#include "ui/scan_dialog.h"
#include "ui/title_font.h"

win::BOOL CScanApp::InitInstance() {
    win::AfxEnableControlContainer();
    Enable3dControls();
    // Two scans of one machine would fight over the same files and processes.
    if (win::FindWindowA(nullptr, AppTitle)) return win::FALSE;
    CScanDialog dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    // The dialog has ended, whatever its result: there is no message loop of the
    // application's own, so the program ends.
    return win::FALSE;
}

int CScanApp::ExitInstance() {
    DeleteTitleFont();
    return win::CWinApp::ExitInstance();
}
