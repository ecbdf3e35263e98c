// A window of the test's own that handles the report notification as the main window will: it
// appends scanState.reportLine to its list while the sender waits. The scan state is reset
// when it is made and when it goes, and it becomes scanState.mainWindow.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/user/win_user.h"
#include "state/notifications.h"
#include "state/scan_state.h"

class ReportWindow {
  public:
    ReportWindow() {
        scanState = ScanState{};
        win::WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "ReportTestWindow";
        win::RegisterClassA(&wc); // a second registration in the process fails harmlessly
        hwnd_ = win::CreateWindowExA(0, wc.lpszClassName, AppTitle, win::WS_OVERLAPPEDWINDOW, 0, 0,
                                     600, 337, nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(hwnd_, nullptr);
        win::SetWindowLongPtrA(hwnd_, win::GWLP_USERDATA, reinterpret_cast<win::LONG_PTR>(&lines_));
        scanState.mainWindow = hwnd_;
    }
    ~ReportWindow() {
        win::DestroyWindow(hwnd_);
        scanState = ScanState{};
    }
    ReportWindow(const ReportWindow&) = delete;
    ReportWindow& operator=(const ReportWindow&) = delete;

    win::HWND hwnd() const { return hwnd_; }
    const std::vector<std::string>& lines() const { return lines_; }
    void Clear() { lines_.clear(); }

  private:
    static win::LRESULT Proc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
        if (msg == ReportNotification) {
            auto* lines = reinterpret_cast<std::vector<std::string>*>(
                win::GetWindowLongPtrA(hwnd, win::GWLP_USERDATA));
            if (lines) lines->push_back(scanState.reportLine.c_str());
            return 0;
        }
        return win::DefWindowProcA(hwnd, msg, wParam, lParam);
    }

    std::vector<std::string> lines_;
    win::HWND hwnd_ = nullptr;
};
