/*
 * Translates between SDL and the machine's input for the SDL presenters. It maps SDL key codes to
 * Windows virtual keys and typed characters, SDL buttons and the wheel to InputEvents, and the
 * machine's cursors to SDL cursors cached per handle. WaitForSdlEvents blocks for the first event
 * and then drains the queue through the caller's callback, which may set the shared lost flag to
 * stop the draining.
 */
#include "platform/display/sdl_input.h"

#include <climits>

#include "platform/display/sdl_library.h"
#include "platform/kernel/clock.h"
#include "platform/resources/icon_image.h"

namespace platform {

namespace {

win::UINT VirtualKeyOf(SDL_Keycode key) {
    // Letters map to their upper-case code and digits to their own: SDLK_c gives 'C', SDLK_7 gives
    // '7', SDLK_F5 gives 116.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<win::UINT>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<win::UINT>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<win::UINT>(112 + (key - SDLK_F1));
    switch (key) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 17;
    case SDLK_LALT:
    case SDLK_RALT: return 18;
    case SDLK_ESCAPE: return 27;
    case SDLK_SPACE: return 32;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    // 0 means no virtual key, and TranslateSdlInput drops such keys.
    default: return 0;
    }
}

// The character a key types, for the keys this program's windows care about.
char CharOf(win::UINT vk, bool shift, bool control) {
    // A held Control types nothing; Alt is not considered here.
    if (control) return 0;
    if (vk >= 'A' && vk <= 'Z') return static_cast<char>(shift ? vk : vk - 'A' + 'a');
    if (vk >= '0' && vk <= '9' && !shift) return static_cast<char>(vk);
    switch (vk) {
    // Backspace, Tab, Return, Escape and Space type their own code.
    case 8: case 9: case 13: case 27: case 32: return static_cast<char>(vk);
    default: return 0;
    }
}

int ButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return 0;
    }
}

// The host's own shape for each of the system's standard cursors.
SDL_SystemCursor SystemCursorOf(int standard) {
    switch (standard) {
    case 32513: return SDL_SYSTEM_CURSOR_IBEAM;
    case 32514: return SDL_SYSTEM_CURSOR_WAIT;
    case 32515: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case 32642: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case 32643: return SDL_SYSTEM_CURSOR_SIZENESW;
    case 32644: return SDL_SYSTEM_CURSOR_SIZEWE;
    case 32645: return SDL_SYSTEM_CURSOR_SIZENS;
    case 32646: return SDL_SYSTEM_CURSOR_SIZEALL;
    case 32648: return SDL_SYSTEM_CURSOR_NO;
    case 32649: return SDL_SYSTEM_CURSOR_HAND;
    case 32650: return SDL_SYSTEM_CURSOR_WAITARROW;
    // Unknown numbers, IDC_ARROW 32512 among them, get the arrow.
    default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

SDL_Cursor* MakeCursor(const CursorShape& shape) {
    if (shape.standard) return Sdl().SDL_CreateSystemCursor(SystemCursorOf(shape.standard));
    // This is reached only with a non-null image, because Show returns early when a shape has
    // neither a standard number nor an image.
    const resources::IconImage& img = *shape.image;
    // An image whose argb holds fewer than width * height words is refused, since the surface
    // would read that many.
    if (img.width <= 0 || img.height <= 0 || img.argb.size() < static_cast<std::size_t>(img.width) * img.height)
        return nullptr;
    // The image's 0xAARRGGBB words are SDL's ARGB8888 pixels; the surface only borrows them.
    SDL_Surface* surface = Sdl().SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(img.argb.data()), img.width, img.height, 32, img.width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_Cursor* cursor = Sdl().SDL_CreateColorCursor(surface, img.hotX, img.hotY);
    Sdl().SDL_FreeSurface(surface);
    return cursor;
}

} // namespace

bool StartSdlVideo() {
    // The hints are set before the subsystem starts.
    Sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    Sdl().SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return Sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

void WaitForSdlEvents(const bool& lost, std::uint32_t maxWaitMs, const std::function<void(const SDL_Event&)>& take) {
    if (lost) {
        // No display, no input: the wait is a sleep (the session's end is on its way).
        CurrentClock().IdleMs(maxWaitMs);
        return;
    }
    SDL_Event e;
    // SDL takes a signed int timeout, so waits above INT_MAX are cut to it.
    const int timeout = maxWaitMs > INT_MAX ? INT_MAX : static_cast<int>(maxWaitMs);
    if (!Sdl().SDL_WaitEventTimeout(&e, timeout)) return;
    do {
        take(e);
    } while (!lost && Sdl().SDL_PollEvent(&e));
}

bool TranslateSdlInput(const SDL_Event& e, InputEvent& ev) {
    // The modifiers are read at translation time, not from the event, so a queued event carries
    // the keys held now.
    const SDL_Keymod mods = Sdl().SDL_GetModState();
    ev.shift = (mods & KMOD_SHIFT) != 0;
    ev.control = (mods & KMOD_CTRL) != 0;
    ev.alt = (mods & KMOD_ALT) != 0;
    switch (e.type) {
    case SDL_MOUSEMOTION:
        ev.type = InputEvent::Type::MouseMove;
        ev.x = e.motion.x;
        ev.y = e.motion.y;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
        ev.x = e.button.x;
        ev.y = e.button.y;
        ev.button = ButtonOf(e.button.button);
        return true;
    case SDL_MOUSEWHEEL:
        ev.type = InputEvent::Type::MouseWheel;
        // One notch gives 120, and SDL's flipped direction inverts the sign: y = 1 flipped gives
        // -120.
        ev.wheelDelta = e.wheel.y * 120 * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1);
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        ev.vk = VirtualKeyOf(e.key.keysym.sym);
        // This check comes before ev.type is set, so a dropped key leaves the event's type as it
        // was.
        if (ev.vk == 0) return false;
        ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        ev.repeat = e.key.repeat != 0;
        if (e.type == SDL_KEYDOWN) ev.ch = CharOf(ev.vk, ev.shift, ev.control);
        return true;
    default:
        return false;
    }
}

void SdlCursors::Free(bool lost) {
    if (!lost) {
        // On a lost display the cursors are not handed back to SDL; the map is emptied either way.
        for (auto& [handle, cursor] : cursors_) Sdl().SDL_FreeCursor(cursor);
    }
    cursors_.clear();
}

void SdlCursors::Show(const CursorShape& shape) {
    if (!shape.standard && !shape.image) {
        Sdl().SDL_ShowCursor(SDL_DISABLE); // no cursor, as SetCursor(NULL) asks
        return;
    }
    // operator[] makes a null entry for a new handle; a failed MakeCursor leaves it null, so the
    // next Show of that handle tries again.
    SDL_Cursor*& cursor = cursors_[shape.handle];
    if (!cursor) cursor = MakeCursor(shape);
    if (!cursor) return; // keeps what it shows
    Sdl().SDL_SetCursor(cursor);
    Sdl().SDL_ShowCursor(SDL_ENABLE);
}

} // namespace platform
