// The program's windows as a person finds them on the screen.
#pragma once

#include "platform/win.h"

#include <string>

namespace app {

// The main window (the one with the results list), or null.
win::HWND MainWindow();
bool IsMainWindow(win::HWND h);
// The window in front: the active one, else the topmost shown top-level window.
win::HWND FrontWindow();
// Whether a shown child of `window` has a text that contains `words`.
bool ShowsText(win::HWND window, const std::string& words);

} // namespace app
