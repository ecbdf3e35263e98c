// The program's bold font for the title line: one font object per process, made by the main
// window's initialisation from the window's own font and deleted when the program ends.
#pragma once

#include "platform/user/win_user.h"

// Null until CreateTitleFont has run.
extern win::HFONT TitleFont;

// TitleFont = the font of `window` (the stock system font when it has none) with height 15
// and weight 700, neither italic nor underlined; every other property is kept. A font made
// earlier is deleted first, so there is only ever one. Returns TitleFont (null on failure).
win::HFONT CreateTitleFont(win::HWND window);
// Deletes TitleFont (at the end of the program).
void DeleteTitleFont();
