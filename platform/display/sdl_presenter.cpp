// The desktop presenter: an SDL2 window as big as the machine's screen. Painting goes to the
// framebuffer; only Present copies the dirty rectangles into the window's texture, so a label
// painted a thousand times a second still costs at most 60 window updates.
#include <SDL.h>

#include <climits>
#include <map>

#include "platform/display/presenter.h"
#include "platform/display/screen.h"
#include "platform/display/sdl_library.h"
#include "platform/display/x11_loss.h"
#include "platform/resources/icon_image.h"
#include "platform/kernel/clock.h"

namespace platform {

namespace {

win::UINT VirtualKeyOf(SDL_Keycode key) {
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
    default: return 0;
    }
}

// The character a key types, for the keys this program's windows care about.
char CharOf(win::UINT vk, bool shift, bool control) {
    if (control) return 0;
    if (vk >= 'A' && vk <= 'Z') return static_cast<char>(shift ? vk : vk - 'A' + 'a');
    if (vk >= '0' && vk <= '9' && !shift) return static_cast<char>(vk);
    switch (vk) {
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

class SdlPresenter final : public Presenter {
  public:
    ~SdlPresenter() override {
        if (lost_) return; // nothing to tear down on a display that is gone
        for (auto& [handle, cursor] : cursors_) Sdl().SDL_FreeCursor(cursor);
        if (texture_) Sdl().SDL_DestroyTexture(texture_);
        if (renderer_) Sdl().SDL_DestroyRenderer(renderer_);
        if (window_) Sdl().SDL_DestroyWindow(window_);
        if (initialised_) Sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Open() {
        // Stop signals are the program's to hear (session_end.h), not turned into a close.
        Sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (Sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        initialised_ = true;
        const Screen& screen = CurrentScreen();
        window_ = Sdl().SDL_CreateWindow("Scrubwell machine", SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, screen.width(), screen.height(), 0);
        if (!window_) return false;
        WatchX11Connection(window_, &lost_);
        // SDL's own software renderer on the window's X framebuffer, never OpenGL: the frames
        // are copies of dirty rectangles, and a GL driver's threads crash when the display goes
        // away under them, where plain X calls fail and are heard (x11_loss.h).
        Sdl().SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = Sdl().SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) return false;
        Sdl().SDL_RenderSetLogicalSize(renderer_, screen.width(), screen.height());
        // RGB888 is SDL's name for 32-bit 0x00RRGGBB words: the framebuffer's own format.
        texture_ = Sdl().SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     screen.width(), screen.height());
        width_ = screen.width();
        height_ = screen.height();
        return texture_ != nullptr;
    }

    const char* Name() const override { return "sdl"; }

    void Present(const Screen& screen, const Region& dirty) override {
        if (lost_) return;
        if (screen.width() != width_ || screen.height() != height_) return; // a new machine's screen
        for (const win::RECT& r : dirty.Rects()) {
            const SDL_Rect rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
            const std::uint32_t* first = screen.pixels() +
                                         static_cast<std::size_t>(r.top) * screen.stridePixels() + r.left;
            Sdl().SDL_UpdateTexture(texture_, &rect, first, screen.stridePixels() * 4);
        }
        Show();
    }

    void WaitForInput(std::uint32_t maxWaitMs, std::vector<InputEvent>& out) override {
        if (lost_) {
            // No display, no input: the wait is a sleep (the session's end is on its way).
            CurrentClock().IdleMs(maxWaitMs);
            return;
        }
        SDL_Event e;
        const int timeout = maxWaitMs > INT_MAX ? INT_MAX : static_cast<int>(maxWaitMs);
        if (!Sdl().SDL_WaitEventTimeout(&e, timeout)) return;
        do {
            Translate(e, out);
        } while (!lost_ && Sdl().SDL_PollEvent(&e));
    }

    void ShowCursor(const CursorShape& shape) override {
        if (lost_) return;
        if (!shape.standard && !shape.image) {
            Sdl().SDL_ShowCursor(SDL_DISABLE); // no cursor, as SetCursor(NULL) asks
            return;
        }
        SDL_Cursor*& cursor = cursors_[shape.handle];
        if (!cursor) cursor = MakeCursor(shape);
        if (!cursor) return; // keeps what it shows
        Sdl().SDL_SetCursor(cursor);
        Sdl().SDL_ShowCursor(SDL_ENABLE);
    }

    void Minimize() override {
        if (!lost_) Sdl().SDL_MinimizeWindow(window_);
    }

  private:
    static SDL_Cursor* MakeCursor(const CursorShape& shape) {
        if (shape.standard) return Sdl().SDL_CreateSystemCursor(SystemCursorOf(shape.standard));
        const resources::IconImage& img = *shape.image;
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

    // The host's own shape for each of the system's standard cursors.
    static SDL_SystemCursor SystemCursorOf(int standard) {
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
        default: return SDL_SYSTEM_CURSOR_ARROW;
        }
    }

    void Show() {
        if (lost_) return;
        Sdl().SDL_RenderClear(renderer_);
        Sdl().SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        Sdl().SDL_RenderPresent(renderer_);
    }

    void Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
        InputEvent ev;
        const SDL_Keymod mods = Sdl().SDL_GetModState();
        ev.shift = (mods & KMOD_SHIFT) != 0;
        ev.control = (mods & KMOD_CTRL) != 0;
        ev.alt = (mods & KMOD_ALT) != 0;
        switch (e.type) {
        case SDL_QUIT: ev.type = InputEvent::Type::Quit; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) Show();
            if (e.window.event != SDL_WINDOWEVENT_RESTORED) return;
            ev.type = InputEvent::Type::Restored; // given back from the host's taskbar
            break;
        case SDL_MOUSEMOTION:
            ev.type = InputEvent::Type::MouseMove;
            ev.x = e.motion.x;
            ev.y = e.motion.y;
            mouseX_ = ev.x;
            mouseY_ = ev.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown
                                                    : InputEvent::Type::MouseUp;
            ev.x = mouseX_ = e.button.x;
            ev.y = mouseY_ = e.button.y;
            ev.button = ButtonOf(e.button.button);
            break;
        case SDL_MOUSEWHEEL:
            ev.type = InputEvent::Type::MouseWheel;
            ev.x = mouseX_;
            ev.y = mouseY_;
            ev.wheelDelta = e.wheel.y * 120 * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ev.vk = VirtualKeyOf(e.key.keysym.sym);
            if (ev.vk == 0) return;
            ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            ev.repeat = e.key.repeat != 0;
            ev.x = mouseX_;
            ev.y = mouseY_;
            if (e.type == SDL_KEYDOWN) ev.ch = CharOf(ev.vk, ev.shift, ev.control);
            break;
        default: return;
        }
        out.push_back(ev);
    }

    bool lost_ = false; // the display went away (x11_loss.h)
    std::map<std::uintptr_t, SDL_Cursor*> cursors_; // by the machine's cursor handle
    bool initialised_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int mouseX_ = 0;
    int mouseY_ = 0;
};

} // namespace

std::unique_ptr<Presenter> MakeSdlPresenter() {
    if (!LoadSdlLibrary()) return nullptr;
    auto presenter = std::make_unique<SdlPresenter>();
    if (!presenter->Open()) return nullptr;
    // The first frame shows the whole screen, not only what is dirty by then.
    CurrentScreen().MarkDirty(CurrentScreen().Bounds());
    return presenter;
}

} // namespace platform
