// The application object: one main window a machine. A second run of the program, while a
// window captioned with the program's title is up anywhere on the machine, ends silently.
#pragma once

#include "platform/framework/framework.h"

class CScanApp : public win::CWinApp {
  public:
    win::BOOL InitInstance() override;
    // The program's end: the title font goes with it.
    int ExitInstance() override;
};
