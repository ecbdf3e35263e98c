/*
 * Holds the high-DPI flag and the 120-pixels-per-inch screen test.
 */
#include "ui/high_dpi.h"

#include "platform/gdi/win_gdi.h"

bool HighDpi = false;

bool ScreenIsHighDpi(win::HDC windowDc) { return win::GetDeviceCaps(windowDc, win::LOGPIXELSX) >= 120; }
