/*
 * Finds the program's windows by walking the top-level windows with EnumWindows, whose callback
 * stops the walk by returning FALSE and hands back the hit through the pointer passed as LPARAM.
 * The main window is recognised only by having a results-list child; FrontWindow falls back to the
 * first shown top-level window; ShowsText searches a window's children for a shown one whose text
 * contains the words.
 */
#include "app/program_windows.h"

#include "platform/display/automation.h"
#include "scan/main_window_controls.h"

namespace app {

bool IsMainWindow(win::HWND h) {
    return win::GetDlgItem(h, main_window::ResultsList) != nullptr;
}

win::HWND MainWindow() {
    win::HWND found = nullptr;
    win::EnumWindows(
        [](win::HWND h, win::LPARAM lp) -> win::BOOL {
            // TRUE keeps the walk going; the first window with a results list is stored and FALSE
            // ends the walk, so with several only the first in enumeration order is returned.
            if (!IsMainWindow(h)) return win::TRUE;
            *reinterpret_cast<win::HWND*>(lp) = h;
            return win::FALSE;
        },
        reinterpret_cast<win::LPARAM>(&found));
    return found;
}

win::HWND FrontWindow() {
    win::HWND active = win::GetActiveWindow();
    // An active window that is hidden is passed over: the first visible top-level window in
    // enumeration order is used, or null when none is shown.
    if (active && win::IsWindowVisible(active)) return active;
    win::HWND found = nullptr;
    win::EnumWindows(
        [](win::HWND h, win::LPARAM lp) -> win::BOOL {
            if (!win::IsWindowVisible(h)) return win::TRUE;
            *reinterpret_cast<win::HWND*>(lp) = h;
            return win::FALSE;
        },
        reinterpret_cast<win::LPARAM>(&found));
    return found;
}

bool ShowsText(win::HWND window, const std::string& words) {
    if (!window) return false;
    // The words are held by reference, which stays valid because the struct lives on this frame
    // for the whole EnumChildWindows call.
    struct Search {
        const std::string& words;
        bool found;
    } search{words, false};
    win::EnumChildWindows(
        window,
        [](win::HWND h, win::LPARAM lp) -> win::BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            if (!platform::automation::IsShown(h) ||
                platform::automation::TextOf(h).find(s->words) == std::string::npos)
                return win::TRUE;
            s->found = true;
            return win::FALSE;
        },
        reinterpret_cast<win::LPARAM>(&search));
    return search.found;
}

} // namespace app
