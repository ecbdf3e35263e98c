// FindWindowA across every program running on the machine. Each running program keeps a small
// file in the machine folder, run/windows-<process id>.txt, listing its top-level windows
// (class, tab, caption per line); it rewrites the file whenever a top-level window appears,
// goes or changes caption, and removes it when the program ends. A file whose process is gone
// (a program that crashed) is ignored and cleaned up.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/machine/machine.h"
#include "platform/user/window.h"
#include "platform/user/window_state.h"

namespace platform::user {

namespace {

namespace fs = std::filesystem;

fs::path& RecordPath() {
    static fs::path path;
    return path;
}

void RemoveRecord() {
    std::error_code ec;
    if (!RecordPath().empty()) fs::remove(RecordPath(), ec);
    RecordPath().clear();
}

bool SameNoCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return i == a.size() && !b[i];
}

bool ProcessAlive(long pid) { return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

bool Matches(const std::string& cls, const std::string& caption, win::LPCSTR className, win::LPCSTR name) {
    if (className && !win::IS_INTRESOURCE(className) && !SameNoCase(cls, className)) return false;
    if (name && !SameNoCase(caption, name)) return false;
    return true;
}

// A handle that stands for a window of another program: it names no window of ours.
win::HWND ForeignHandle() { return reinterpret_cast<win::HWND>(static_cast<std::uintptr_t>(0x7F000000)); }

} // namespace

void TopLevelWindowsChanged() {
    Machine* machine = CurrentMachineOrNull();
    const fs::path want = machine ? machine->folder() / "run" / ("windows-" + std::to_string(getpid()) + ".txt") : fs::path();
    if (RecordPath() != want) RemoveRecord();
    if (want.empty()) return;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        std::atexit(RemoveRecord);
    }
    std::string text;
    for (win::HWND h : TopLevelWindows()) {
        Window* w = Find(h);
        if (!w || w->destroying) continue;
        std::string caption = w->text;
        for (char& c : caption) {
            if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        }
        text += w->cls->name + "\t" + caption + "\n";
    }
    std::error_code ec;
    if (text.empty()) {
        RecordPath() = want;
        RemoveRecord();
        return;
    }
    fs::create_directories(want.parent_path(), ec);
    const fs::path temp = want.string() + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) return;
    }
    fs::rename(temp, want, ec);
    RecordPath() = want;
}

} // namespace platform::user

namespace win {

using namespace platform::user;

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
    for (HWND h : TopLevelWindows()) {
        Window* w = Find(h);
        if (w && !w->destroying && Matches(w->cls->name, w->text, className, windowName)) return h;
    }
    platform::Machine* machine = platform::CurrentMachineOrNull();
    if (!machine) return nullptr;
    std::error_code ec;
    const auto dir = machine->folder() / "run";
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("windows-", 0) != 0 || entry.path().extension() != ".txt") continue;
        const long pid = std::strtol(file.c_str() + 8, nullptr, 10);
        if (pid == getpid()) continue;
        if (!ProcessAlive(pid)) {
            std::filesystem::remove(entry.path(), ec);
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            const auto tab = line.find('\t');
            if (tab == std::string::npos) continue;
            if (Matches(line.substr(0, tab), line.substr(tab + 1), className, windowName)) return ForeignHandle();
        }
    }
    return nullptr;
}

} // namespace win
