#include "ui/scan_app.h"

#include "scan/scan_state.h"
#include "ui/scan_dialog.h"

win::BOOL CScanApp::InitInstance() {
    // Two scans of one machine would fight over the same files and processes.
    if (win::FindWindowA(nullptr, AppTitle)) return win::FALSE;
    CScanDialog dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    // The dialog has ended: no message loop of the application's own.
    return win::FALSE;
}
