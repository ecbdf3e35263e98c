// A main window of the test's own for the walker and the run: it takes both notifications as
// the program's main window does and writes them into one log, in order - "show <label text>"
// for ShowProgressPath, "line <text>" for ReportLine - so a test sees what was shown and what
// was reported relative to each other. The scan state is reset when it is made (to that of a
// drive walk) and when it goes; it becomes scanState.mainWindow.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/user/win_user.h"
#include "state/notifications.h"
#include "state/scan_state.h"

class NotificationLog {
  public:
    NotificationLog() {
        scanState = ScanState{};
        win::WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "NotificationLogWindow";
        win::RegisterClassA(&wc); // a second registration in the process fails harmlessly
        hwnd_ = win::CreateWindowExA(0, wc.lpszClassName, "log", win::WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     nullptr, nullptr);
        EXPECT_NE(hwnd_, nullptr);
        win::SetWindowLongPtrA(hwnd_, win::GWLP_USERDATA, reinterpret_cast<win::LONG_PTR>(this));
        // As the Scan command leaves it, with the memory pass over.
        scanState.mainWindow = hwnd_;
        scanState.action = ActionRemove;
        scanState.memoryMode = false;
    }
    ~NotificationLog() {
        win::DestroyWindow(hwnd_);
        scanState = ScanState{};
    }
    NotificationLog(const NotificationLog&) = delete;
    NotificationLog& operator=(const NotificationLog&) = delete;

    const std::vector<std::string>& entries() const { return entries_; }
    // Only the "show" entries, without their prefix.
    std::vector<std::string> shown() const { return Only("show "); }
    std::vector<std::string> lines() const { return Only("line "); }
    // Runs after every progress notification (the label text already logged).
    std::function<void()> onShow;

  private:
    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : entries_)
            if (e.rfind(prefix, 0) == 0) out.push_back(e.substr(prefix.size()));
        return out;
    }
    static win::LRESULT Proc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
        auto* self = reinterpret_cast<NotificationLog*>(win::GetWindowLongPtrA(hwnd, win::GWLP_USERDATA));
        if (self && msg == ProgressNotification) {
            self->entries_.push_back(std::string("show ") + scanState.displayPath.c_str());
            if (self->onShow) self->onShow();
            return 0;
        }
        if (self && msg == ReportNotification) {
            self->entries_.push_back(std::string("line ") + scanState.reportLine.c_str());
            return 0;
        }
        return win::DefWindowProcA(hwnd, msg, wParam, lParam);
    }

    std::vector<std::string> entries_;
    win::HWND hwnd_ = nullptr;
};
