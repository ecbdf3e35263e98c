// A dialog template as the resource compiler emits it: the dialog's frame and font, then its
// controls in template order, all positions and sizes in dialog units.
#pragma once

#include <cstddef>

#include "platform/win_types.h"

namespace platform::resources {

struct DialogItemTemplate {
    const char* className; // "BUTTON", "STATIC", "LISTBOX", ...
    const char* text;      // caption, may be empty
    win::WORD id;
    win::DWORD style;
    win::DWORD exStyle;
    short x, y, cx, cy;
};

struct DialogTemplate {
    win::WORD id;
    win::DWORD style;
    win::DWORD exStyle;
    short x, y, cx, cy;
    const char* caption;
    const char* fontFace; // null when the template names no font (no DS_SETFONT)
    int pointSize;
    const DialogItemTemplate* items;
    std::size_t itemCount;
};

} // namespace platform::resources
