// A clean desktop on the virtual clock for each test, and a window class that records the
// messages it gets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/user/queue.h"
#include "platform/user/win_user.h"
#include "platform/user/window.h"

namespace platform::user::testing {

struct Seen {
    win::HWND hwnd;
    win::UINT msg;
    win::WPARAM wParam;
    win::LPARAM lParam;
};

// A function-local static shared by every window and test; SetUp clears it, TearDown does not.
inline std::vector<Seen>& Log() {
    static std::vector<Seen> log;
    return log;
}

inline win::LRESULT RecordingProc(win::HWND h, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
    // Each message is logged before the default handling, so the windows still behave as default
    // ones, for example validating themselves on WM_PAINT.
    Log().push_back({h, m, wp, lp});
    return win::DefWindowProcA(h, m, wp, lp);
}

// Messages of one kind that a window got, in order.
inline std::vector<Seen> Seen_(win::HWND h, win::UINT msg) {
    std::vector<Seen> out;
    for (const Seen& s : Log()) {
        if (s.hwnd == h && s.msg == msg) out.push_back(s);
    }
    return out;
}

class UserTest : public ::testing::Test {
  protected:
    // The virtual clock comes first, then windows, queue and timers are cleared, so nothing from
    // an earlier test is delivered in this one.
    void SetUp() override {
        clock_ = &UseVirtualClock();
        DestroyAllWindows();
        ResetQueue();
        ResetTimers();
        // The class is registered once per process; the static flag keeps later SetUps from
        // registering it again.
        static bool registered = false;
        if (!registered) {
            registered = true;
            win::WNDCLASSA wc{};
            wc.lpfnWndProc = RecordingProc;
            wc.lpszClassName = "Recorder";
            // The class background follows the system-colour convention of COLOR_WINDOW + 1 as a
            // brush value.
            wc.hbrBackground = reinterpret_cast<win::HBRUSH>(static_cast<std::uintptr_t>(win::COLOR_WINDOW + 1));
            win::RegisterClassA(&wc);
        }
        Log().clear();
    }
    void TearDown() override {
        DestroyAllWindows();
        ResetQueue();
        ResetTimers();
    }
    win::HWND TopLevel(int x, int y, int w, int h, win::DWORD style = win::WS_POPUP | win::WS_VISIBLE) {
        return win::CreateWindowExA(0, "Recorder", "top", style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
    }
    win::HWND Child(win::HWND parent, int id, int x, int y, int w, int h, win::DWORD style = win::WS_VISIBLE) {
        return win::CreateWindowExA(0, "Recorder", "child", style | win::WS_CHILD, x, y, w, h, parent,
                                    reinterpret_cast<win::HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    }
    void Input(RawInput::Kind kind, win::POINT pt, win::UINT vk = 0) {
        RawInput in;
        in.kind = kind;
        in.pt = pt;
        in.vk = vk;
        PostInput(in);
    }
    // Set by every SetUp to the virtual clock that UseVirtualClock returns.
    VirtualClock* clock_ = nullptr;
};

} // namespace platform::user::testing
