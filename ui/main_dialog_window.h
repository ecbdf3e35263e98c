// The program's main window, once its initialisation has registered it: message dialogs
// centre themselves over it. Null until then.
#pragma once

#include "platform/framework/wnd.h"

extern win::CWnd* MainDialogWindow;
