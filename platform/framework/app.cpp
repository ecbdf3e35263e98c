/*
 * Keeps the one application object in a function-local static that its constructor sets and its
 * destructor clears, so the Afx lookups can find it. RunApplication drives it through
 * InitInstance, the message loop and ExitInstance.
 */
#include "platform/framework/app.h"

namespace win {

namespace {
// Function-local, so the pointer exists before a global application object's constructor writes to
// it, whatever order statics are initialised in.
CWinApp*& TheApp() {
    static CWinApp* app = nullptr;
    return app;
}
} // namespace

CWinApp::CWinApp() {
    TheApp() = this;
    m_hInstance = GetModuleHandleA(nullptr);
}

CWinApp::~CWinApp() {
    // Cleared only when it still names this object, so destroying an object that a later one has
    // replaced leaves the later one findable.
    if (TheApp() == this) TheApp() = nullptr;
}

int CWinApp::Run() {
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    // The loop ends on WM_QUIT; its wParam is kept as the code the default ExitInstance returns.
    m_exitCode = static_cast<int>(m.wParam);
    return ExitInstance();
}

void AfxEnableControlContainer() {}
CWinApp* AfxGetApp() { return TheApp(); }
CWnd* AfxGetMainWnd() { return TheApp() ? TheApp()->m_pMainWnd : nullptr; }
HINSTANCE AfxGetInstanceHandle() { return GetModuleHandleA(nullptr); }
HINSTANCE AfxGetResourceHandle() { return GetModuleHandleA(nullptr); }

int RunApplication() {
    CWinApp* app = AfxGetApp();
    // No application object was constructed, so the program ends with code 1.
    if (!app) return 1;
    // Without a message loop of its own (InitInstance answered false) the program just ends.
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}

} // namespace win
