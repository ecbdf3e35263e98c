#include "platform/display/x11_loss.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstring>
#include <string>

#include "platform/display/sdl_library.h"
#include "platform/display/session_end.h"

namespace platform {

namespace {

// Xlib calls this first; the exit handler below does the work.
int QuietIoError(Display*) {
    return 0;
}

// Instead of exit(): the connection is marked dead by Xlib, and every later call on it
// returns at once.
void NoteConnectionLost(Display* display, void* lost) {
    *static_cast<bool*>(lost) = true;
    const char* name = display ? DisplayString(display) : nullptr;
    NoteDisplayLost(std::string("the display ") + (name && *name ? name : "") + " went away");
}

} // namespace

void WatchX11Connection(SDL_Window* window, bool* lost) {
    if (!Sdl().XSetIOErrorHandler) return;
    const char* driver = Sdl().SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!Sdl().SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Sdl().XSetIOErrorHandler(QuietIoError);
    Sdl().XSetIOErrorExitHandler(info.info.x11.display, NoteConnectionLost, lost);
}

} // namespace platform
