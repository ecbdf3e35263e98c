/*
 * Storage for the main-window pointer that message dialogs read.
 */
#include "ui/main_dialog_window.h"

win::CWnd* MainDialogWindow = nullptr;
