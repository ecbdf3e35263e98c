// Running the message dialog the way a person meets it: ShowMessage is called, the script
// waits for the window, looks at it and answers it.
#pragma once

#include "platform/user/nonclient.h"
#include "platform/user/window.h"
#include "tests/ui/ui_fixture.h"
#include "ui/message_dialog.h"
#include "ui/show_message.h"

#include <functional>
#include <string>

namespace ui_testing {

// How the test answers the dialog.
enum class Answer { Enter, TabEnter, Escape, CloseBox, Click1, Click2, Click3, Click6, Click7 };

// Gives each answer a readable name for test names; the click answers are named after the control
// they click: 1 Ok, 2 Cancel, 3 the lone OK, 6 Yes and 7 No.
inline const char* AnswerName(Answer a) {
    switch (a) {
    case Answer::Enter:
        return "Enter";
    case Answer::TabEnter:
        return "TabEnter";
    case Answer::Escape:
        return "Escape";
    case Answer::CloseBox:
        return "CloseBox";
    case Answer::Click1:
        return "Ok";
    case Answer::Click2:
        return "Cancel";
    case Answer::Click3:
        return "LoneOk";
    case Answer::Click6:
        return "Yes";
    case Answer::Click7:
        return "No";
    }
    return "?";
}

// Takes the centre of the close box from the platform's record of the window, so it is only called
// once the dialog is up, from a script step.
inline win::POINT CloseBoxCentre(win::HWND dialog) {
    const platform::user::Window* w = platform::user::Find(dialog);
    const win::RECT box = platform::user::CloseBoxRect(*w);
    return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

// Appends the steps of one answer to the script. The dialog and its controls are looked up by
// caption each time a step runs, not when it is added, because the dialog does not exist yet while
// the script is built.
inline void AddAnswer(platform::automation::Script& script, const std::string& caption, Answer a) {
    auto dialog = [caption] { return win::FindWindowA(nullptr, caption.c_str()); };
    auto control = [dialog](int id) {
        return [dialog, id] { return win::GetDlgItem(dialog(), id); };
    };
    switch (a) {
    case Answer::Enter:
        script.Key(win::VK_RETURN);
        break;
    case Answer::TabEnter:
        script.Key(win::VK_TAB).Key(win::VK_RETURN);
        break;
    case Answer::Escape:
        script.Key(win::VK_ESCAPE);
        break;
    case Answer::CloseBox: {
        // The close box is measured in one step and pressed in the next, so the two steps share
        // the point through a shared pointer that outlives this call.
        auto at = std::make_shared<win::POINT>();
        script.Do([at, dialog] { *at = CloseBoxCentre(dialog()); });
        script.Do([at] {
            // Pressed and released on the close box.
            platform::user::RawInput in;
            in.pt = *at;
            in.kind = platform::user::RawInput::Kind::MouseMove;
            platform::user::PostInput(in);
            in.kind = platform::user::RawInput::Kind::MouseDown;
            platform::user::PostInput(in);
            in.kind = platform::user::RawInput::Kind::MouseUp;
            platform::user::PostInput(in);
        });
        break;
    }
    case Answer::Click1:
        script.Click(control(1));
        break;
    case Answer::Click2:
        script.Click(control(2));
        break;
    case Answer::Click3:
        script.Click(control(3));
        break;
    case Answer::Click6:
        script.Click(control(6));
        break;
    case Answer::Click7:
        script.Click(control(7));
        break;
    }
}

// Shows a message; `look` runs on the shown, painted dialog; then `answer` ends it.
inline int RunMessage(const std::string& text, const std::string& title, win::UINT flags,
                      Answer answer, const std::function<void(win::HWND)>& look = {}) {
    // An empty title is replaced by the program's name only to find the window by caption;
    // ShowMessage itself is still given the empty title.
    const std::string caption = title.empty() ? "Scrubwell Ver 1.0" : title;
    platform::automation::Script script;
    // Once the window appears, pending messages are pumped so the dialog is shown and painted
    // before `look` inspects it, and only then do the answer's steps run.
    script.WaitForWindow(caption).Do([&] {
        platform::automation::PumpPending();
        if (look) look(win::FindWindowA(nullptr, caption.c_str()));
    });
    AddAnswer(script, caption, answer);
    // The script's steps play while ShowMessage runs its modal loop; it returns the result of
    // whatever answer closed the dialog.
    const int result = ShowMessage(text.c_str(), title.c_str(), flags);
    // Every step must have run without failing, or an answer that never reached the dialog could
    // go unnoticed.
    EXPECT_TRUE(script.Failures().empty());
    EXPECT_TRUE(script.Done());
    return result;
}

inline win::RECT ScreenRect(win::HWND h) {
    win::RECT r{};
    win::GetWindowRect(h, &r);
    return r;
}

} // namespace ui_testing
