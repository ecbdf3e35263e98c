/*
 * Asks Xlib, through the loaded pointers, what SDL does not tell: where the pointer stands on the
 * root window, whether a window manager runs, and how to map a window raised without SDL's
 * showing. Each call first gets the window's X display and window from SDL_GetWindowWMInfo. On
 * another video driver, or without Xlib, each returns its own fallback.
 */
#include "platform/display/x11_input.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/display/sdl_library.h"

namespace platform {

namespace {

bool X11Of(SDL_Window* window, SDL_SysWMinfo& info) {
    // One pointer suffices: the loader nulls every X11 pointer when any one is missing.
    if (!Sdl().XQueryPointer) return false;
    // SDL_GetWindowWMInfo needs the caller's SDL version filled in first.
    SDL_VERSION(&info.version);
    return Sdl().SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

} // namespace

bool X11PointerOnRoot(SDL_Window* window, int* x, int* y) {
    SDL_SysWMinfo info;
    if (!X11Of(window, info)) return false;
    ::Window root = 0;
    ::Window child = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    return Sdl().XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, x, y, &windowX,
                               &windowY, &buttons) != 0;
}

bool X11HasWindowManager(SDL_Window* window) {
    SDL_SysWMinfo info;
    // Without X it answers yes, so callers restore rather than show.
    if (!X11Of(window, info)) return true;
    XWindowAttributes root{};
    Display* display = info.info.x11.display;
    if (!Sdl().XGetWindowAttributes(display, DefaultRootWindow(display), &root)) return true;
    // Only one client can select SubstructureRedirectMask on the root, and a window manager does.
    return (root.all_event_masks & SubstructureRedirectMask) != 0;
}

bool X11ShowWithoutKeyboard(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11Of(window, info)) return false;
    Sdl().XMapRaised(info.info.x11.display, info.info.x11.window);
    Sdl().XFlush(info.info.x11.display);
    return true;
}

} // namespace platform
