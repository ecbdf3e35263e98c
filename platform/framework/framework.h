// The dialog framework in one include: application object, window objects with message
// tables, modal dialogs with control binding, and the standard control classes.
#pragma once

#include "platform/framework/app.h"
#include "platform/framework/controls.h"
#include "platform/framework/dialog.h"
#include "platform/framework/wnd.h"
