// FindWindowA across every program running on the machine. Each running program keeps a small
// file in the machine folder, run/windows-<process id>.txt, listing its top-level windows
// (class, tab, caption per line); it rewrites the file whenever a top-level window appears,
// goes or changes caption, and removes it (and the run folder, once empty) when the program
// ends. The file's first line names when its process started, so that a file whose process is
// gone (a program that crashed or was killed) is known even when the host has given its id to
// another process, or keeps it for a process that has ended but was not yet reaped; such a
// file is ignored and cleaned up.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/machine/machine.h"
#include "platform/user/other_programs.h"
#include "platform/user/window.h"
#include "platform/user/window_state.h"

namespace platform::user {

namespace {

namespace fs = std::filesystem;

fs::path& RecordPath() {
    static fs::path path;
    return path;
}

long& LastForeignOwner() {
    static long pid = 0;
    return pid;
}

void RemoveRecord() {
    std::error_code ec;
    if (!RecordPath().empty()) {
        fs::remove(RecordPath(), ec);
        fs::remove(RecordPath().parent_path(), ec); // only when no other program's file is left
    }
    RecordPath().clear();
}

constexpr std::string_view kStartedTag = "started ";

// The state letter and the start time (in clock ticks after boot) of a host process, from
// /proc/<pid>/stat; the command name may hold blanks and parentheses, so the fields are
// counted from its last ')'.
struct HostProcess {
    char state = 0;
    std::string started;
};
std::optional<HostProcess> ReadHostProcess(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(in, text)) return std::nullopt;
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(close + 1));
    HostProcess process;
    std::string field;
    for (int i = 3; fields >> field; ++i) {
        if (i == 3) process.state = field.empty() ? 0 : field[0];
        if (i == 22) {
            process.started = field;
            return process;
        }
    }
    return std::nullopt;
}

bool SameNoCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return i == a.size() && !b[i];
}

// The program that wrote a record still runs: its process exists, has not ended (a zombie
// has), and started when the record says (a record of an older format says nothing of it).
bool RecordOwnerRuns(long pid, const std::string& firstLine) {
    if (pid <= 0 || (kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)) return false;
    const auto host = ReadHostProcess(pid);
    if (!host) return true;
    if (host->state == 'Z' || host->state == 'X') return false;
    return firstLine.rfind(kStartedTag, 0) != 0 || firstLine.substr(kStartedTag.size()) == host->started;
}

bool Matches(const std::string& cls, const std::string& caption, win::LPCSTR className, win::LPCSTR name) {
    if (className && !win::IS_INTRESOURCE(className) && !SameNoCase(cls, className)) return false;
    if (name && !SameNoCase(caption, name)) return false;
    return true;
}

// A handle that stands for a window of another program: it names no window of ours.
win::HWND ForeignHandle() { return reinterpret_cast<win::HWND>(static_cast<std::uintptr_t>(0x7F000000)); }

} // namespace

long LastOtherProgramFound() { return LastForeignOwner(); }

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
    static const auto self = ReadHostProcess(getpid());
    const std::string header = std::string(kStartedTag) + (self ? self->started : "") + "\n";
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
        out << header << text;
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
        if (file.rfind("windows-", 0) != 0) continue;
        char* end = nullptr;
        const long pid = std::strtol(file.c_str() + 8, &end, 10);
        const std::string_view kind(end);
        // A record, or one a run was writing when it ended (never read: it may be cut short).
        const bool halfWritten = kind == ".txt.new";
        if ((kind != ".txt" && !halfWritten) || pid == getpid()) continue;
        std::ifstream in(entry.path());
        std::string line;
        std::getline(in, line);
        if (!RecordOwnerRuns(pid, line)) {
            in.close();
            std::filesystem::remove(entry.path(), ec);
            continue;
        }
        if (halfWritten) continue;
        do {
            const auto tab = line.find('\t');
            if (tab == std::string::npos) continue;
            if (Matches(line.substr(0, tab), line.substr(tab + 1), className, windowName)) {
                LastForeignOwner() = pid;
                return ForeignHandle();
            }
        } while (std::getline(in, line));
    }
    return nullptr;
}

} // namespace win
