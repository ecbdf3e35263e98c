// The whole-screen presenter (SCRUBWELL_DISPLAY=desktop): an SDL2 window as big as the
// machine's screen, desktop and all. Painting goes to the framebuffer; only Present copies the
// dirty rectangles into the window's texture, so a label painted a thousand times a second
// still costs at most 60 window updates.
#include <SDL.h>


#include "platform/display/presenter.h"
#include "platform/display/screen.h"
#include "platform/display/sdl_input.h"
#include "platform/display/sdl_library.h"
#include "platform/display/x11_loss.h"

namespace platform {

namespace {

class SdlPresenter final : public Presenter {
  public:
    ~SdlPresenter() override {
        cursors_.Free(lost_);
        if (lost_) return; // nothing to tear down on a display that is gone
        if (texture_) Sdl().SDL_DestroyTexture(texture_);
        if (renderer_) Sdl().SDL_DestroyRenderer(renderer_);
        if (window_) Sdl().SDL_DestroyWindow(window_);
        if (initialised_) Sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Open() {
        if (!StartSdlVideo()) return false;
        initialised_ = true;
        const Screen& screen = CurrentScreen();
        window_ = Sdl().SDL_CreateWindow("Scrubwell machine", SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, screen.width(), screen.height(), 0);
        if (!window_) return false;
        WatchX11Connection(window_, &lost_);
        // SDL's own software renderer on the window's X framebuffer (StartSdlVideo).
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

    const char* Name() const override { return "desktop"; }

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
        WaitForSdlEvents(lost_, maxWaitMs, [&](const SDL_Event& e) { Translate(e, out); });
    }

    void ShowCursor(const CursorShape& shape) override {
        if (!lost_) cursors_.Show(shape);
    }

    void Minimize() override {
        if (!lost_) Sdl().SDL_MinimizeWindow(window_);
    }

  private:
    void Show() {
        if (lost_) return;
        Sdl().SDL_RenderClear(renderer_);
        Sdl().SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        Sdl().SDL_RenderPresent(renderer_);
    }

    void Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
        InputEvent ev;
        switch (e.type) {
        case SDL_QUIT: ev.type = InputEvent::Type::Quit; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) Show();
            if (e.window.event != SDL_WINDOWEVENT_RESTORED) return;
            ev.type = InputEvent::Type::Restored; // given back from the host's taskbar
            break;
        default:
            if (!TranslateSdlInput(e, ev)) return;
            // The window shows the screen at its own size: its coordinates are the screen's.
            if (e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
                mouseX_ = ev.x;
                mouseY_ = ev.y;
            } else {
                ev.x = mouseX_;
                ev.y = mouseY_;
            }
            break;
        }
        out.push_back(ev);
    }

    bool lost_ = false; // the display went away (x11_loss.h)
    SdlCursors cursors_;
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
