// The top-level windows as the host sees them: the presenter that shows each top-level window
// as a window of the host's desktop asks here which there are (where, what shape, whose), and
// what a person does to those host windows (close one, give one the keyboard, move one) comes
// back here as what the same act does on this screen.
#include <cstdint>

#include "platform/display/presenter.h"
#include "platform/gdi/region.h"
#include "platform/user/window.h"
#include "platform/user/window_state.h"

namespace platform::user {

namespace {

std::uintptr_t IdOf(win::HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd); }

win::HWND HandleOf(std::uintptr_t id) { return reinterpret_cast<win::HWND>(id); }

TopLevelView ViewOf(const Window& w) {
    TopLevelView view;
    view.id = IdOf(w.handle);
    view.title = w.text;
    view.rect = w.rect;
    if (w.region) {
        view.shaped = true;
        if (const Region* region = gdi::RegionFromHandle(w.region)) view.shape = region->Rects();
    }
    view.visible = w.visible();
    view.minimized = (w.style & win::WS_MINIMIZE) != 0;
    view.caption = (w.style & win::WS_CAPTION) == win::WS_CAPTION;
    view.tool = (w.exStyle & win::WS_EX_TOOLWINDOW) != 0;
    if (const Window* owner = w.owner ? Find(RootWindowOf(w.owner)) : nullptr) {
        view.owner = IdOf(owner->handle);
        view.modal = !owner->enabled();
    }
    return view;
}

std::vector<TopLevelView> DescribeTopLevels() {
    std::vector<TopLevelView> views;
    for (win::HWND h : TopLevelWindows()) {
        const Window* w = Find(h);
        if (w && !w->destroying) views.push_back(ViewOf(*w));
    }
    return views;
}

} // namespace

void ReportTopLevelViews() {
    static const bool registered = [] {
        SetTopLevelViewsHook(&DescribeTopLevels);
        return true;
    }();
    (void)registered;
}

void HandleHostRequest(const InputEvent& request) {
    const win::HWND target = HandleOf(request.window);
    const Window* w = Find(target);
    switch (request.type) {
    case InputEvent::Type::Quit: {
        // The host window's close request is the system close command of the window it shows
        // (a dialog takes it as Cancel); the whole-screen window's, of the window in front.
        const win::HWND front = w && !w->isChild() ? target : win::GetActiveWindow();
        if (front) {
            win::PostMessageA(RootWindowOf(front), win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
        } else {
            win::PostQuitMessage(0);
        }
        break;
    }
    case InputEvent::Type::Activate:
        // A window behind a question (disabled) keeps the question in front, as a click on it
        // would; a menu never takes the keyboard from the window it belongs to.
        if (w && !w->isChild() && w->visible() && w->enabled() && !(w->exStyle & win::WS_EX_TOOLWINDOW)) {
            win::SetActiveWindow(target);
        }
        break;
    case InputEvent::Type::Moved:
        if (w && !w->isChild()) {
            win::SetWindowPos(target, nullptr, request.x, request.y, 0, 0,
                              win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
        }
        break;
    case InputEvent::Type::Minimized:
        // The window manager minimised a host window: the window itself is minimised, as the
        // taskbar does it, when it can be (a question cannot; its host window comes back).
        if (w && !w->isChild() && (w->style & win::WS_MINIMIZEBOX) && !(w->style & win::WS_MINIMIZE)) {
            win::PostMessageA(target, win::WM_SYSCOMMAND, win::SC_MINIMIZE, 0);
        }
        break;
    case InputEvent::Type::Restored:
        // The host window is back: so are the windows that were minimised with it.
        for (win::HWND top : TopLevelWindows()) {
            const Window* t = Find(top);
            if (t && t->visible() && (t->style & win::WS_MINIMIZE)) {
                win::PostMessageA(top, win::WM_SYSCOMMAND, win::SC_RESTORE, 0);
            }
        }
        break;
    default:
        break;
    }
}

} // namespace platform::user
