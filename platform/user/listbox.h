// The LISTBOX class's state: lines, selection, scrolling. Single selection; sorted or in the
// order added; tab stops expanded when LBS_USETABSTOPS is set.
#pragma once

#include <string>
#include <vector>

#include "platform/user/window.h"

namespace platform::user {

struct ListBoxData : WindowData {
    std::vector<std::string> lines;
    int selected = -1;
    int top = 0;
    int horizontalExtent = 0;
    int xOffset = 0;       // pixels scrolled to the left
    int itemHeight = 0;    // 0 until a font is known
    int averageCharWidth = 0;
    std::vector<int> tabStops; // dialog template units; empty: every 32
    bool tracking = false;
    bool focused = false;
};

ListBoxData& ListData(Window& w);
// Lines that fit wholly in the client area (at least 1).
int VisibleLines(win::HWND h);
// Shows or hides the scroll bars and sets their ranges from the lines and the extent.
void UpdateListScrollBars(win::HWND h);
// Scrolls so that line i is visible.
void EnsureLineVisible(win::HWND h, int i);
void SetListTop(win::HWND h, int top);
void SetListXOffset(win::HWND h, int x);
void PaintListBox(win::HWND h, win::HDC dc);
// Line under a client point, or -1.
int LineAt(win::HWND h, win::POINT pt);

} // namespace platform::user
