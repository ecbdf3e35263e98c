// The program's one application object, which RunApplication starts.
#include "ui/scan_app.h"

CScanApp theApp;
