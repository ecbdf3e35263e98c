#include "platform/display/sdl_library.h"

#include <dlfcn.h>

namespace platform {

namespace {

// The run-time names of the libraries (their sonames), as the linker would have recorded them.
constexpr const char* kSdlName = "libSDL2-2.0.so.0";
constexpr const char* kX11Name = "libX11.so.6";

template <typename Pointer>
bool Resolve(void* handle, const char* name, Pointer& out) {
    out = reinterpret_cast<Pointer>(dlsym(handle, name));
    return out != nullptr;
}

bool Load(SdlLibrary& lib) {
    // The libraries stay loaded for the rest of the process: the window lives until the end.
    void* sdl = dlopen(kSdlName, RTLD_NOW | RTLD_LOCAL);
    if (!sdl) return false;
    bool all = true;
#define SW_RESOLVE_SDL(name) all = Resolve(sdl, #name, lib.name) && all;
    SW_SDL_CALLS(SW_RESOLVE_SDL)
    SW_SDL_SYSWM_CALLS(SW_RESOLVE_SDL)
#undef SW_RESOLVE_SDL
    if (!all) return false;
    // Xlib only serves to hear the loss of an X display and to ask what SDL does not tell
    // (x11_input.h); SDL on another video driver does without it.
    if (void* x11 = dlopen(kX11Name, RTLD_NOW | RTLD_LOCAL)) {
        bool every = true;
#define SW_RESOLVE_X11(name) every = Resolve(x11, #name, lib.name) && every;
        SW_X11_CALLS(SW_RESOLVE_X11)
#undef SW_RESOLVE_X11
        if (!every) {
#define SW_FORGET_X11(name) lib.name = nullptr;
            SW_X11_CALLS(SW_FORGET_X11)
#undef SW_FORGET_X11
        }
    }
    return true;
}

SdlLibrary& Library() {
    static SdlLibrary lib;
    return lib;
}

} // namespace

const SdlLibrary* LoadSdlLibrary() {
    static const bool loaded = Load(Library());
    return loaded ? &Library() : nullptr;
}

const SdlLibrary& Sdl() { return Library(); }

} // namespace platform
