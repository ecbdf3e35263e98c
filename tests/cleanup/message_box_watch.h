// Watches for the system message box of a caption and answers it with OK, as the person at
// the machine would; keeps the text it showed. A box that never comes leaves Shown() false
// (the watch runs only inside message loops, so a test without a box never waits for one).
#pragma once

#include <string>

#include "platform/display/automation.h"
#include "platform/user/win_dialogs.h"
#include "platform/user/win_user.h"

class MessageBoxWatch {
  public:
    explicit MessageBoxWatch(std::string caption) : caption_(std::move(caption)) {
        script_.WaitForWindow(caption_, 5000)
            .Do([this] {
                shown_ = true;
                // The box's text is its one static control (id -1).
                text_ = platform::automation::TextOf(win::GetDlgItem(Box(), 0xFFFF));
            })
            .Click([this] { return win::GetDlgItem(Box(), win::IDOK); });
    }
    bool Shown() const { return shown_; }
    const std::string& Text() const { return text_; }

  private:
    win::HWND Box() const { return win::FindWindowA(nullptr, caption_.c_str()); }
    std::string caption_;
    bool shown_ = false;
    std::string text_;
    platform::automation::Script script_;
};
