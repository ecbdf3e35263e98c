// SDL2 and the few Xlib calls of the SDL presenters, loaded when a window is first wanted.
// An offscreen run (tests, CI, a scripted scan) then never maps SDL and the fifty-odd libraries
// it pulls in (X, Wayland, sound, D-Bus), which would cost it more than all else of its start.
#pragma once

#include <SDL.h>

// Declared here without SDL_syswm.h and Xlib.h, whose macros (CursorShape, Status...) would
// clash with the presenter's names; x11_loss.cpp includes both.
struct SDL_SysWMinfo;
struct _XDisplay;

namespace platform {

// One pointer per function, named as the function (SDL.h declares the types).
#define SW_SDL_CALLS(X)                                                                              \
    X(SDL_ConvertPixels) X(SDL_CreateColorCursor) X(SDL_CreateRenderer)                            \
    X(SDL_CreateRGBSurfaceWithFormat) X(SDL_CreateRGBSurfaceWithFormatFrom) X(SDL_CreateShapedWindow) \
    X(SDL_CreateSystemCursor) X(SDL_CreateTexture) X(SDL_CreateWindow) X(SDL_DestroyRenderer)      \
    X(SDL_DestroyTexture) X(SDL_DestroyWindow) X(SDL_FillRect) X(SDL_FreeCursor) X(SDL_FreeSurface) \
    X(SDL_GetCurrentVideoDriver) X(SDL_GetDisplayBounds) X(SDL_GetModState) X(SDL_GetWindowID)      \
    X(SDL_GetWindowPosition) X(SDL_GetWindowSurface) X(SDL_HideWindow) X(SDL_InitSubSystem)        \
    X(SDL_MinimizeWindow) X(SDL_PollEvent) X(SDL_QuitSubSystem) X(SDL_RaiseWindow)                 \
    X(SDL_RenderClear) X(SDL_RenderCopy) X(SDL_RenderPresent) X(SDL_RenderSetLogicalSize)          \
    X(SDL_RestoreWindow) X(SDL_SetCursor) X(SDL_SetHint) X(SDL_SetWindowModalFor)                  \
    X(SDL_SetWindowPosition) X(SDL_SetWindowShape) X(SDL_SetWindowTitle) X(SDL_ShowCursor)         \
    X(SDL_ShowWindow)                                                                              \
    X(SDL_UpdateTexture) X(SDL_UpdateWindowSurface) X(SDL_UpdateWindowSurfaceRects)               \
    X(SDL_WaitEventTimeout)
// The calls whose declarations are not in SDL.h, with their pointer types spelled out.
#define SW_SDL_SYSWM_CALLS(X) X(SDL_GetWindowWMInfo)
#define SW_X11_CALLS(X)                                                                              \
    X(XFlush) X(XGetWindowAttributes) X(XMapRaised) X(XQueryPointer) X(XSetIOErrorHandler)         \
    X(XSetIOErrorExitHandler)

struct SdlLibrary {
#define SW_SDL_POINTER(name) decltype(&::name) name = nullptr;
    SW_SDL_CALLS(SW_SDL_POINTER)
#undef SW_SDL_POINTER
    SDL_bool (*SDL_GetWindowWMInfo)(SDL_Window*, SDL_SysWMinfo*) = nullptr;
    using IoErrorHandler = int (*)(_XDisplay*);
    using IoErrorExitHandler = void (*)(_XDisplay*, void*);
    IoErrorHandler (*XSetIOErrorHandler)(IoErrorHandler) = nullptr;
    void (*XSetIOErrorExitHandler)(_XDisplay*, IoErrorExitHandler, void*) = nullptr;
    int (*XFlush)(_XDisplay*) = nullptr;
    int (*XMapRaised)(_XDisplay*, unsigned long) = nullptr;
    // The attributes' struct (XWindowAttributes) has no name to declare without Xlib.h.
    int (*XGetWindowAttributes)(_XDisplay*, unsigned long, void*) = nullptr;
    int (*XQueryPointer)(_XDisplay*, unsigned long, unsigned long*, unsigned long*, int*, int*, int*, int*,
                         unsigned int*) = nullptr;
};

// The loaded library, or null when SDL2 cannot be loaded or lacks a call; tried once. Without
// Xlib, its calls are null.
const SdlLibrary* LoadSdlLibrary();

// The library LoadSdlLibrary loaded; only after it succeeded.
const SdlLibrary& Sdl();

} // namespace platform
