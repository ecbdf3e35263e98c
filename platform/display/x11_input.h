// What SDL does not tell about the X server's input: where the pointer is in root coordinates
// (SDL reports it only relative to the window an event came to, as that window stood when the
// event was made, which a window the program drags has left since), whether a window manager
// runs at all, and showing a window without giving it the keyboard (SDL gives it to every
// window it shows where no window manager runs).
#pragma once

#include <SDL.h>

namespace platform {

// The pointer's root position, asked of the X server through `window`'s display; false when
// SDL runs on another video driver or without Xlib.
bool X11PointerOnRoot(SDL_Window* window, int* x, int* y);

// Whether a window manager runs on `window`'s X server (one has the root's redirection); true
// when SDL runs on another video driver or without Xlib, whose hosts always have one.
bool X11HasWindowManager(SDL_Window* window);

// Shows `window` without giving it the keyboard, which SDL's own showing does where no window
// manager runs (a menu must leave the keyboard where it is); false when SDL runs on another
// video driver or without Xlib.
bool X11ShowWithoutKeyboard(SDL_Window* window);

} // namespace platform
