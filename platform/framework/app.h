// CWinApp: the application object. The program defines one; RunApplication starts it:
// InitInstance, then (when that answers true) the message loop until WM_QUIT, then
// ExitInstance, whose answer is the program's exit code.
#pragma once

#include "platform/framework/wnd.h"

namespace win {

inline constexpr UINT ID_HELP = 57670;

class CWinApp {
  public:
    CWinApp();
    virtual ~CWinApp();
    virtual BOOL InitInstance() { return TRUE; }
    virtual int Run();
    virtual int ExitInstance() { return m_exitCode; }
    // The standard Help command; there is no help file, so nothing opens.
    virtual void OnHelp() {}
    // Support for hosted controls and the 3D look of standard controls: the window system
    // always draws the classic 3D look and hosts no foreign controls, so both are no-ops.
    BOOL Enable3dControls() { return TRUE; }

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;

  private:
    int m_exitCode = 0;
};

void AfxEnableControlContainer();
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

// Runs the application object: returns the exit code.
int RunApplication();

} // namespace win
