// Whether the screen has 120 or more logical pixels per inch (set by the main window's
// initialisation): the message dialog then gives its text 25 more pixels of height.
#pragma once

#include "platform/win_types.h"

extern bool HighDpi;

// The main window's test: LOGPIXELSX of a device context of the window is 120 or more.
bool ScreenIsHighDpi(win::HDC windowDc);
