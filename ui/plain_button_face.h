// The face a bitmap button shows when its pictures did not load: a plain raised button with
// its caption, so that it stays visible and usable.
#pragma once

#include "platform/user/win_user.h"

void DrawPlainButtonFace(win::HDC dc, const win::RECT& area, win::HWND button, bool highlighted, bool disabled);
