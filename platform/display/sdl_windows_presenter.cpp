// The presenter of a display (SCRUBWELL_DISPLAY=sdl, the default where there is one): each
// visible top-level window of the machine's screen is a window of the host's desktop, beside
// the person's other windows.
//
// A host window stands where its window stands on the screen (the machine's screen is placed in
// the middle of the host's first display: a window centred on the one is centred on the other),
// is as big, and is shaped by the window's region. The window system
// draws every window's frame and caption into the screen itself, so no host window has a frame
// of the host's: it shows its window's rectangle of the framebuffer, pixel for pixel. A window
// above it on the screen shows in that rectangle too, under its own host window above. A
// question is modal for its owner's host window. At every frame the host windows follow the
// screen's top-level windows (TopLevelViews): made when one is shown, moved, reshaped,
// minimised and given back with it, gone when it goes; a host window the host moves (its
// window manager) moves its window along. The person's input comes back in screen
// coordinates; the close request and the keyboard of a host window, for the window it shows.
#include <SDL.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "platform/display/presenter.h"
#include "platform/display/screen.h"
#include "platform/display/sdl_input.h"
#include "platform/display/sdl_library.h"
#include "platform/display/x11_loss.h"
#include "platform/display/x11_input.h"

namespace platform {

namespace {

constexpr Uint32 kOpaque = 0xFF000000; // an ARGB8888 pixel that belongs to the shape

int Width(const win::RECT& r) { return r.right - r.left; }
int Height(const win::RECT& r) { return r.bottom - r.top; }

bool Same(const win::RECT& a, const win::RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool SameShape(const TopLevelView& view, bool shaped, const std::vector<win::RECT>& shape) {
    if (view.shaped != shaped || view.shape.size() != shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        if (!Same(view.shape[i], shape[i])) return false;
    }
    return true;
}

struct Host {
    SDL_Window* window = nullptr;
    Uint32 sdlId = 0;
    win::RECT rect{}; // the window's rectangle on the screen, as last followed
    std::string title;
    bool shaped = false;
    std::vector<win::RECT> shape;
    bool minimized = false; // minimised on the host, by the window's minimising or the host's
    // Where the host put the window, less where it was asked to (a window manager's frame).
    int offsetX = 0;
    int offsetY = 0;
    // Where this presenter put it lately; a move the host reports that is not among them is the
    // host's own (a window manager's).
    std::deque<SDL_Point> placed;
};

class SdlWindowsPresenter final : public Presenter {
  public:
    ~SdlWindowsPresenter() override {
        cursors_.Free(lost_);
        if (lost_) return; // nothing to tear down on a display that is gone
        for (auto& [id, host] : hosts_) Sdl().SDL_DestroyWindow(host.window);
        if (anchor_) Sdl().SDL_DestroyWindow(anchor_);
        if (initialised_) Sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Open() {
        // Closing the last host window is that window's close command, like any other's.
        Sdl().SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        if (!StartSdlVideo()) return false;
        initialised_ = true;
        // A shaped window never shown: the host can shape windows, and its display is watched
        // from the start.
        anchor_ = Sdl().SDL_CreateShapedWindow("Scrubwell", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
        if (!anchor_) return false;
        SDL_Rect display{};
        if (Sdl().SDL_GetDisplayBounds(0, &display) == 0) {
            const Screen& screen = CurrentScreen();
            originX_ = display.x + std::max(0, (display.w - screen.width()) / 2);
            originY_ = display.y + std::max(0, (display.h - screen.height()) / 2);
        }
        WatchX11Connection(anchor_, &lost_);
        return true;
    }

    const char* Name() const override { return "sdl"; }

    void Present(const Screen& screen, const Region& dirty) override {
        if (lost_) return;
        Follow();
        Region area = dirty | fresh_;
        fresh_.Clear();
        area.Intersect(screen.Bounds());
        for (auto& [id, host] : hosts_) {
            if (!host.minimized) Copy(screen, host, area & Region(host.rect));
        }
    }

    void WaitForInput(std::uint32_t maxWaitMs, std::vector<InputEvent>& out) override {
        WaitForSdlEvents(lost_, maxWaitMs, [&](const SDL_Event& e) { Translate(e, out); });
    }

    void ShowCursor(const CursorShape& shape) override {
        if (!lost_) cursors_.Show(shape);
    }

    // The windows were minimised: so are their host windows, now.
    void Minimize() override {
        if (!lost_) Follow();
    }

  private:
    // Brings the host windows in line with the screen's top-level windows; the screen area of
    // host windows that show nothing yet is fresh_ for the next frame.
    void Follow() {
        std::set<std::uintptr_t> shown;
        const std::vector<TopLevelView> views = TopLevelViews();
        // Bottom first: an owner's host window is there before its question's.
        for (auto view = views.rbegin(); view != views.rend(); ++view) {
            if (!view->visible || Width(view->rect) <= 0 || Height(view->rect) <= 0) continue;
            auto found = hosts_.find(view->id);
            if (found != hosts_.end() && (Width(found->second.rect) != Width(view->rect) ||
                                          Height(found->second.rect) != Height(view->rect))) {
                Destroy(found); // a new size: a new host window
                found = hosts_.end();
            }
            if (found == hosts_.end()) {
                Host host;
                if (!Make(*view, host)) continue;
                hosts_.emplace(view->id, std::move(host));
                fresh_.Union(view->rect);
            } else {
                Update(*view, found->second);
            }
            shown.insert(view->id);
        }
        for (auto it = hosts_.begin(); it != hosts_.end();) {
            auto next = std::next(it);
            if (!shown.count(it->first)) Destroy(it);
            it = next;
        }
        // The window in front on the screen is in front on the host too.
        for (const TopLevelView& view : views) {
            if (!view.visible || view.minimized || view.tool || !hosts_.count(view.id)) continue;
            if (view.id != front_) {
                Sdl().SDL_RaiseWindow(hosts_[view.id].window);
                front_ = view.id;
            }
            break;
        }
    }

    bool Make(const TopLevelView& view, Host& host) {
        Uint32 flags = SDL_WINDOW_HIDDEN;
        // A menu is the host's popup menu: no taskbar entry, not the window manager's to place.
        if (view.tool) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
        // SDL takes the first place as unsigned; Place below moves it where it belongs.
        host.offsetX = originX_;
        host.offsetY = originY_;
        const unsigned left = static_cast<unsigned>(std::max(0, view.rect.left + originX_));
        const unsigned top = static_cast<unsigned>(std::max(0, view.rect.top + originY_));
        host.window = Sdl().SDL_CreateShapedWindow(view.title.c_str(), left, top, Width(view.rect),
                                                   Height(view.rect), flags);
        if (!host.window) return false;
        host.sdlId = Sdl().SDL_GetWindowID(host.window);
        host.rect = view.rect;
        host.title = view.title;
        Shape(view, host);
        Place(host);
        if (view.modal && view.owner) {
            auto owner = hosts_.find(view.owner);
            if (owner != hosts_.end()) Sdl().SDL_SetWindowModalFor(host.window, owner->second.window);
        }
        // A menu leaves the keyboard with the window it belongs to.
        if (!view.tool || !X11ShowWithoutKeyboard(host.window)) Sdl().SDL_ShowWindow(host.window);
        Measure(host); // a window manager may have put it in a frame of its own
        if (view.minimized) Minimize(host);
        return true;
    }

    void Update(const TopLevelView& view, Host& host) {
        if (view.rect.left != host.rect.left || view.rect.top != host.rect.top) {
            host.rect = view.rect;
            Place(host);
        }
        if (!SameShape(view, host.shaped, host.shape)) Shape(view, host);
        if (view.title != host.title) {
            Sdl().SDL_SetWindowTitle(host.window, view.title.c_str());
            host.title = view.title;
        }
        if (view.minimized && !host.minimized) {
            Minimize(host);
        } else if (!view.minimized && host.minimized) {
            // Given back; without a window manager, shown again.
            if (X11HasWindowManager(host.window)) {
                Sdl().SDL_RestoreWindow(host.window);
            } else {
                Sdl().SDL_ShowWindow(host.window);
            }
            host.minimized = false;
        }
    }

    // To the host's taskbar; where no window manager runs there is none, and the window goes
    // from the screen (mapping it again gives it back, as a taskbar would).
    static void Minimize(Host& host) {
        Sdl().SDL_MinimizeWindow(host.window);
        if (!X11HasWindowManager(host.window)) Sdl().SDL_HideWindow(host.window);
        host.minimized = true;
    }

    // Moves the host window where its window stands (SDL waits for the host to move it).
    void Place(Host& host) {
        const int x = host.rect.left + host.offsetX;
        const int y = host.rect.top + host.offsetY;
        int nowX = 0;
        int nowY = 0;
        Sdl().SDL_GetWindowPosition(host.window, &nowX, &nowY);
        if (nowX == x && nowY == y) return;
        Sdl().SDL_SetWindowPosition(host.window, x, y);
        Measure(host);
    }

    // Where the host window is now (SDL asks the host when it shows or moves one): the offset of
    // the host's placing, and a place of this presenter's own.
    static void Measure(Host& host) {
        constexpr std::size_t kRemembered = 64;
        int x = 0;
        int y = 0;
        Sdl().SDL_GetWindowPosition(host.window, &x, &y);
        host.offsetX = x - host.rect.left;
        host.offsetY = y - host.rect.top;
        host.placed.push_back({x, y});
        if (host.placed.size() > kRemembered) host.placed.pop_front();
    }

    // The window's region as the host window's shape: its pixels opaque, the rest see-through.
    void Shape(const TopLevelView& view, Host& host) {
        SDL_Surface* mask = Sdl().SDL_CreateRGBSurfaceWithFormat(0, Width(view.rect), Height(view.rect), 32,
                                                                 SDL_PIXELFORMAT_ARGB8888);
        if (!mask) return;
        Sdl().SDL_FillRect(mask, nullptr, view.shaped ? 0 : kOpaque);
        for (const win::RECT& r : view.shape) {
            const SDL_Rect part{r.left, r.top, Width(r), Height(r)};
            Sdl().SDL_FillRect(mask, &part, kOpaque);
        }
        SDL_WindowShapeMode mode{};
        mode.mode = ShapeModeBinarizeAlpha;
        mode.parameters.binarizationCutoff = 128;
        Sdl().SDL_SetWindowShape(host.window, mask, &mode);
        Sdl().SDL_FreeSurface(mask);
        host.shaped = view.shaped;
        host.shape = view.shape;
    }

    void Destroy(std::map<std::uintptr_t, Host>::iterator host) {
        Sdl().SDL_DestroyWindow(host->second.window);
        if (front_ == host->first) front_ = 0;
        hosts_.erase(host);
    }

    // Copies `area` (screen coordinates, inside the window's rectangle) to the host window.
    static void Copy(const Screen& screen, Host& host, const Region& area) {
        if (area.IsEmpty()) return;
        SDL_Surface* surface = Sdl().SDL_GetWindowSurface(host.window);
        if (!surface) return;
        std::vector<SDL_Rect> copied;
        for (const win::RECT& r : area.Rects()) {
            const SDL_Rect to{r.left - host.rect.left, r.top - host.rect.top, Width(r), Height(r)};
            if (to.x < 0 || to.y < 0 || to.x + to.w > surface->w || to.y + to.h > surface->h) continue;
            const std::size_t fromRow = static_cast<std::size_t>(r.top) * screen.stridePixels();
            const std::uint32_t* from = screen.pixels() + fromRow + r.left;
            const std::size_t intoRow = static_cast<std::size_t>(to.y) * surface->pitch;
            auto* into = static_cast<Uint8*>(surface->pixels) + intoRow +
                         static_cast<std::size_t>(to.x) * surface->format->BytesPerPixel;
            // RGB888 is SDL's name for 32-bit 0x00RRGGBB words: the framebuffer's own format.
            Sdl().SDL_ConvertPixels(to.w, to.h, SDL_PIXELFORMAT_RGB888, from, screen.stridePixels() * 4,
                                    surface->format->format, into, surface->pitch);
            copied.push_back(to);
        }
        if (!copied.empty()) {
            Sdl().SDL_UpdateWindowSurfaceRects(host.window, copied.data(), static_cast<int>(copied.size()));
        }
    }

    std::map<std::uintptr_t, Host>::iterator HostOf(Uint32 sdlId) {
        for (auto it = hosts_.begin(); it != hosts_.end(); ++it) {
            if (it->second.sdlId == sdlId) return it;
        }
        return hosts_.end();
    }

    static Uint32 WindowOf(const SDL_Event& e) {
        switch (e.type) {
        case SDL_WINDOWEVENT: return e.window.windowID;
        case SDL_MOUSEMOTION: return e.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return e.button.windowID;
        case SDL_MOUSEWHEEL: return e.wheel.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP: return e.key.windowID;
        default: return 0;
        }
    }

    // Where the mouse is, in screen coordinates: the host's pointer, where `host` shows the
    // screen. Without X, SDL's position in the window as it stands now.
    void PlaceMouse(const Host* host, InputEvent& ev) {
        SDL_Window* window = host ? host->window : anchor_;
        int x = 0;
        int y = 0;
        if (!X11PointerOnRoot(window, &x, &y)) {
            int left = 0;
            int top = 0;
            Sdl().SDL_GetWindowPosition(window, &left, &top);
            x = ev.x + left;
            y = ev.y + top;
        }
        ev.x = x - (host ? host->offsetX : originX_);
        ev.y = y - (host ? host->offsetY : originY_);
    }

    void Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
        const auto found = HostOf(WindowOf(e));
        Host* host = found == hosts_.end() ? nullptr : &found->second;
        InputEvent ev;
        if (e.type == SDL_WINDOWEVENT) {
            if (!host) return;
            ev.window = found->first;
            switch (e.window.event) {
            case SDL_WINDOWEVENT_EXPOSED: Sdl().SDL_UpdateWindowSurface(host->window); return;
            case SDL_WINDOWEVENT_CLOSE: ev.type = InputEvent::Type::Quit; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: ev.type = InputEvent::Type::Activate; break;
            case SDL_WINDOWEVENT_LEAVE: ev.type = InputEvent::Type::MouseMove; PlaceMouse(nullptr, ev); break;
            case SDL_WINDOWEVENT_MINIMIZED:
                if (host->minimized) return; // this presenter's own
                // The window manager's: the window is minimised too (or, when it cannot be, its
                // host window is given back at the next frame).
                host->minimized = true;
                ev.type = InputEvent::Type::Minimized;
                break;
            case SDL_WINDOWEVENT_SHOWN: // mapped again where no window manager runs
            case SDL_WINDOWEVENT_RESTORED:
                if (!host->minimized) return; // its first showing
                ev.type = InputEvent::Type::Restored; // given back from the host's taskbar
                break;
            case SDL_WINDOWEVENT_MOVED: {
                const auto own = std::find_if(host->placed.begin(), host->placed.end(),
                                              [&](const SDL_Point& p) {
                                                  return p.x == e.window.data1 && p.y == e.window.data2;
                                              });
                // One of this presenter's moves, heard back once or twice (SDL reports it when it
                // moves the window, and again, late, when the host's notice of it arrives).
                if (own != host->placed.end()) return;
                // The host moved it (a person dragging it with the window manager): the window
                // moves there on the screen too.
                ev.type = InputEvent::Type::Moved;
                ev.x = e.window.data1 - host->offsetX;
                ev.y = e.window.data2 - host->offsetY;
                const int dx = ev.x - host->rect.left;
                const int dy = ev.y - host->rect.top;
                host->rect = {host->rect.left + dx, host->rect.top + dy, host->rect.right + dx,
                              host->rect.bottom + dy};
                break;
            }
            default: return;
            }
            out.push_back(ev);
            return;
        }
        if (!TranslateSdlInput(e, ev)) return;
        PlaceMouse(host, ev);
        out.push_back(ev);
    }

    bool lost_ = false; // the display went away (x11_loss.h)
    bool initialised_ = false;
    SDL_Window* anchor_ = nullptr;
    // Where the screen's top-left corner stands on the host.
    int originX_ = 0;
    int originY_ = 0;
    SdlCursors cursors_;
    std::map<std::uintptr_t, Host> hosts_; // by the window's id
    std::uintptr_t front_ = 0;            // the window whose host window was last raised
    Region fresh_;                        // screen area of new host windows, to show whole
};

} // namespace

std::unique_ptr<Presenter> MakeSdlWindowsPresenter() {
    if (!LoadSdlLibrary()) return nullptr;
    auto presenter = std::make_unique<SdlWindowsPresenter>();
    if (!presenter->Open()) return nullptr;
    // The first frame shows every window whole, not only what is dirty by then.
    CurrentScreen().MarkDirty(CurrentScreen().Bounds());
    return presenter;
}

} // namespace platform
