#include "app/script_steps.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <sstream>

#include "app/program_windows.h"
#include "platform/user/queue.h"
#include "scan/main_window_controls.h"

namespace app {
namespace {

namespace automation = platform::automation;

// A person waits a while for a button or a question; the end of a scan may take minutes.
constexpr std::uint32_t kStepLimitMs = 30000;
constexpr std::uint32_t kQuestionLimitMs = 30 * 60 * 1000;

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A caption as a person reads it: without the mnemonic's '&', case ignored.
std::string Readable(const std::string& caption) {
    std::string s;
    for (char c : caption)
        if (c != '&') s += c;
    return Upper(s);
}

// A shown, enabled child of `parent` with this caption (or, for a number, this id).
win::HWND FindButton(win::HWND parent, const std::string& name, int id) {
    if (!parent) return nullptr;
    struct Search {
        std::string name;
        int id;
        win::HWND found;
    } search{Readable(name), id, nullptr};
    win::EnumChildWindows(
        parent,
        [](win::HWND h, win::LPARAM lp) -> win::BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            if (!automation::IsShown(h)) return win::TRUE;
            const bool byName = !s->name.empty() && Readable(automation::TextOf(h)) == s->name;
            const bool byId = s->id > 0 && win::GetDlgCtrlID(h) == s->id;
            if (!byName && !byId) return win::TRUE;
            s->found = h;
            return win::FALSE;
        },
        reinterpret_cast<win::LPARAM>(&search));
    return search.found;
}

int NumberOf(const std::string& text) {
    if (text.empty() || text.size() > 6 || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) return 0;
    return std::stoi(text);
}

// The question's button for an answer: by caption, else by the id the answer has in message
// boxes and in the program's message dialog (its lone OK is 3).
win::HWND AnswerButton(const std::string& answer) {
    win::HWND front = FrontWindow();
    if (!front || IsMainWindow(front)) return nullptr;
    if (win::HWND h = FindButton(front, answer, 0)) return h;
    const std::string a = Upper(answer);
    const int id = a == "YES" ? 6 : a == "NO" ? 7 : a == "CANCEL" ? 2 : 1;
    if (win::HWND h = FindButton(front, "", id)) return h;
    return a == "OK" ? FindButton(front, "", 3) : nullptr;
}

std::string LabelText() {
    win::HWND main = MainWindow();
    return main ? automation::TextOf(win::GetDlgItem(main, main_window::CurrentFileLabel)) : std::string();
}

// A wait for a label text sees every text the label is given, not only the ones a check happens
// to find there: a scan sets one for every file, faster than a person (or the steps) look. The
// label is subclassed while the script runs; the text's arrival wakes the steps at once.
struct LabelWatch {
    win::HWND label = nullptr;
    win::WNDPROC original = nullptr;
    std::string awaited;
    bool seen = false;
};

LabelWatch& Watch() {
    static LabelWatch watch;
    return watch;
}

win::LRESULT WatchingLabelProc(win::HWND h, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
    LabelWatch& w = Watch();
    const win::LRESULT r = win::CallWindowProcA(w.original, h, msg, wp, lp);
    if (msg == win::WM_SETTEXT && lp && !w.seen && w.awaited == reinterpret_cast<const char*>(lp)) {
        w.seen = true;
        platform::user::RequestIdlePoll();
    }
    return r;
}

void WaitLabel(automation::Script& script, const std::string& text) {
    script.Do([text] {
        LabelWatch& w = Watch();
        w.awaited = text;
        w.seen = false;
        win::HWND main = MainWindow();
        win::HWND label = main ? win::GetDlgItem(main, main_window::CurrentFileLabel) : nullptr;
        if (label && label != w.label) {
            w.label = label;
            w.original = reinterpret_cast<win::WNDPROC>(
                win::SetWindowLongPtrA(label, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(WatchingLabelProc)));
        }
    });
    script.WaitUntil([text] { return Watch().seen || LabelText() == text; }, kQuestionLimitMs,
                     "the label \"" + text + "\"");
}

void PrintList(std::ostream& out) {
    win::HWND main = MainWindow();
    if (!main) return;
    for (const std::string& line : automation::ListLines(win::GetDlgItem(main, main_window::ResultsList)))
        out << line << "\n";
    out.flush();
}

void Screenshot(automation::Script& script, const std::filesystem::path& file) {
    script.Do([file] {
        // The main window with the question in front of it (at a large font the question
        // reaches beyond the main window), else the whole screen.
        win::HWND main = MainWindow();
        win::HWND front = FrontWindow();
        if (!(main ? automation::SaveWindows(file, {main, front != main ? front : nullptr})
                   : automation::SaveScreen(file))) {
            // Not worth ending the run for: the person still gets the results.
            std::fprintf(stderr, "scrubwell: could not save the screenshot %s\n", file.string().c_str());
        }
    });
}

void Click(automation::Script& script, const std::string& target) {
    const int id = NumberOf(target);
    auto find = [target, id] { return FindButton(FrontWindow(), target, id); };
    script.WaitUntil([find] { return find() != nullptr; }, kStepLimitMs, "a button \"" + target + "\" in front")
        .Click(find);
}

} // namespace

platform::Result<void> AddScriptSteps(const std::string& text, automation::Script& script, std::ostream& out) {
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        line = line.substr(start);
        const std::size_t blank = line.find(' ');
        const std::string verb = line.substr(0, blank);
        const std::string arg = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        const std::string where = "line " + std::to_string(number) + ": ";
        if (verb == "click" && !arg.empty()) {
            Click(script, arg);
        } else if (verb == "key") {
            const std::string k = Upper(arg);
            const win::UINT vk = k == "ESC"         ? win::VK_ESCAPE
                                 : k == "ENTER"     ? win::VK_RETURN
                                 : k == "TAB"       ? win::VK_TAB
                                 : k == "ALT+SPACE" ? win::VK_SPACE
                                                    : 0;
            if (!vk) return platform::Fail(where + "key takes ESC, ENTER, TAB or ALT+SPACE");
            script.Key(vk, false, k == "ALT+SPACE");
        } else if (verb == "answer") {
            const std::string a = Upper(arg);
            if (a != "YES" && a != "NO" && a != "OK" && a != "CANCEL")
                return platform::Fail(where + "answer takes YES, NO, OK or CANCEL");
            script.WaitUntil([a] { return AnswerButton(a) != nullptr; }, kQuestionLimitMs, "a question to answer " + a)
                .Click([a] { return AnswerButton(a); });
        } else if (verb == "wait-label" && !arg.empty()) {
            WaitLabel(script, arg);
        } else if (verb == "print-list" && arg.empty()) {
            script.Do([&out] { PrintList(out); });
        } else if (verb == "screenshot" && !arg.empty()) {
            Screenshot(script, arg);
        } else {
            return platform::Fail(where + "no such step: " + line);
        }
    }
    return {};
}

void AddDefaultSteps(automation::Script& script, std::ostream& out, const std::filesystem::path& shots) {
    auto shot = [&](const char* name) {
        if (!shots.empty()) Screenshot(script, shots / name);
    };
    auto mainShown = [](int id) {
        win::HWND main = MainWindow();
        return main && automation::IsShown(win::GetDlgItem(main, id));
    };
    script.WaitUntil([] { return MainWindow() != nullptr; }, kStepLimitMs, "the main window");
    shot("main-idle.png");
    Click(script, "SCAN");
    // The end of the run: the restart question, or "OK" in place of "CANCEL". A notice the
    // run shows meanwhile (on 9x: a held file no process can be found for) is read and
    // confirmed with Enter, once, as a person would.
    auto question = [] { return AnswerButton("YES"); };
    auto confirmed = std::make_shared<win::HWND>(nullptr);
    script.WaitUntil(
        [=] {
            if (question() != nullptr || mainShown(main_window::OkButton)) return true;
            win::HWND front = FrontWindow();
            if (front && front != *confirmed && !IsMainWindow(front) && AnswerButton("OK")) {
                *confirmed = front;
                for (auto kind : {platform::user::RawInput::Kind::KeyDown, platform::user::RawInput::Kind::KeyUp}) {
                    platform::user::RawInput key;
                    key.kind = kind;
                    key.vk = win::VK_RETURN;
                    platform::user::PostInput(key);
                }
            }
            return false;
        },
        kQuestionLimitMs, "the end of the scan");
    script.Do([&out] { PrintList(out); });
    shot("main-after-scan.png");
    script.Click([=]() -> win::HWND {
        if (win::HWND yes = question()) return yes;
        return win::GetDlgItem(MainWindow(), main_window::OkButton);
    });
}

} // namespace app
