// The end of the X connection under an SDL window, heard instead of dying of it. Xlib's own
// answer to a lost connection prints a line and exits from wherever the program stands (and
// SDL, polling a dead connection, can spin for ever); here the loss is noted as the session's
// end, and the presenter stops talking to the display.
#pragma once

#include <SDL.h>

namespace platform {

// Watches the X display of `window` (nothing when SDL runs on another video driver); sets
// `*lost` when the connection goes.
void WatchX11Connection(SDL_Window* window, bool* lost);

} // namespace platform
