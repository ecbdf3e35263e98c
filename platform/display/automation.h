// Automation: drives the program as a person does and reads what the screen shows. Input is
// real input (mouse moves, presses and key strokes that go through hit-testing and the focus),
// fed from inside the program's own message loops: a Script's steps run from the loops' idle
// hook, one after another, since everything runs on one thread. Reading the window tree and
// taking screenshots works at any time.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <functional>
#include <string>
#include <vector>

#include "platform/user/win_user.h"

namespace platform::automation {

class Script {
  public:
    Script();
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // Moves the mouse to the centre of a window (or to a screen point) and clicks there.
    Script& Click(std::function<win::HWND()> target);
    Script& ClickAt(win::POINT screen);
    Script& MoveTo(win::POINT screen);
    Script& Press(win::POINT screen);
    Script& Release(win::POINT screen);
    // A key pressed and released (with Shift held when `shift`, Alt when `alt`).
    Script& Key(win::UINT vk, bool shift = false, bool alt = false);
    // Waits (while the loops run and the clock passes) until `condition` holds; a wait that
    // times out fails the script: it stops, and every message loop is asked to quit.
    Script& WaitUntil(std::function<bool()> condition, std::uint32_t timeoutMs, std::string what);
    Script& WaitForWindow(std::string caption, std::uint32_t timeoutMs = 5000);
    // Runs `action` inside the loop.
    Script& Do(std::function<void()> action);

    bool Done() const { return steps_.empty(); }
    const std::vector<std::string>& Failures() const { return failures_; }

  private:
    struct Step {
        std::function<bool()> run; // true when finished
    };
    bool RunOne();
    std::deque<Step> steps_;
    std::vector<std::string> failures_;
    int idleId_ = 0;
};

// Runs the message loop (dispatching everything) until `condition` holds or the time is up;
// for tests that have no loop of their own running. Returns whether the condition held.
bool PumpUntil(const std::function<bool()>& condition, std::uint32_t timeoutMs);
// Handles everything queued, painting included, without letting time pass.
void PumpPending();

// Reading the window tree.
win::HWND FindTopLevel(const std::string& caption);
std::string TextOf(win::HWND hwnd);
bool IsShown(win::HWND hwnd);
bool IsEnabled(win::HWND hwnd);
std::vector<std::string> ListLines(win::HWND listBox);
win::POINT CentreOf(win::HWND hwnd);
// One line per window, indented by depth: class, id, caption, state and screen rectangle.
std::string DescribeTree(win::HWND root);

// Screenshots (PNG) of the screen, of one window's rectangle, or of the smallest rectangle that
// holds several windows (a question that reaches beyond its owner).
bool SaveScreen(const std::filesystem::path& file);
bool SaveWindow(const std::filesystem::path& file, win::HWND hwnd);
bool SaveWindows(const std::filesystem::path& file, std::initializer_list<win::HWND> windows);

} // namespace platform::automation
