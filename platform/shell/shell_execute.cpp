// ShellExecuteA: a web page in the host's browser, or a line in the machine folder.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/kernel/call_support.h"
#include "platform/kernel/win_errors.h"
#include "platform/shell/win_shell.h"
#include "platform/support/host_file.h"

namespace platform {
namespace {

constexpr const char* kRequestsFile = "shell-requests.txt";

// The same rule as the screen's: a display unless told to stay offscreen.
bool HostHasDisplay() {
    if (const char* choice = std::getenv("SCRUBWELL_DISPLAY")) {
        if (std::strcmp(choice, "offscreen") == 0) return false;
        if (std::strcmp(choice, "sdl") == 0 || std::strcmp(choice, "desktop") == 0) return true;
    }
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool IsWebAddress(std::string_view file) { return StartsWithNoCase(file, "http://") || StartsWithNoCase(file, "https://"); }

// The host program that hands an address to the person's browser, when it is installed.
std::string FindOpener() {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "";
    while (!dirs.empty()) {
        const size_t colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
        if (dir.empty()) continue;
        std::string candidate = dir + "/xdg-open";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// How long the program waits to hear that the opener failed (no browser, nothing to open with)
// before it takes the page as opened: an opener that keeps running is showing the page.
constexpr int kOpenerVerdictMs = 1000;

// Runs the opener two forks away, so that neither it nor a browser it keeps running is waited
// for or left as a zombie; the middle one waits for the opener and writes one byte down a pipe,
// 'y' when it succeeded. The address is one argument, never seen by a shell.
bool OpenInBrowser(const std::string& opener, const std::string& address) {
    int verdict[2];
    if (::pipe2(verdict, O_CLOEXEC) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(verdict[0]);
        ::close(verdict[1]);
        return false;
    }
    if (child == 0) {
        ::close(verdict[0]);
        if (::fork() != 0) ::_exit(0);
        const pid_t run = ::fork();
        if (run == 0) {
            ::execl(opener.c_str(), "xdg-open", address.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        while (run > 0 && ::waitpid(run, &status, 0) < 0 && errno == EINTR) {
        }
        const char answer = run > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 'y' : 'n';
        [[maybe_unused]] auto written = ::write(verdict[1], &answer, 1);
        ::_exit(0);
    }
    ::close(verdict[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    pollfd wait{verdict[0], POLLIN, 0};
    int ready = 0;
    while ((ready = ::poll(&wait, 1, kOpenerVerdictMs)) < 0 && errno == EINTR) {
    }
    char answer = 'y'; // still running after the wait: it is showing the page
    if (ready > 0 && ::read(verdict[0], &answer, 1) != 1) answer = 'n';
    ::close(verdict[0]);
    return answer == 'y';
}

Result<void> Record(Machine& machine, const std::string& line) {
    const std::filesystem::path file = machine.folder() / kRequestsFile;
    std::string text;
    if (std::filesystem::exists(file)) {
        auto old = ReadHostFile(file);
        if (!old) return Fail(old.error());
        text = std::move(*old);
    }
    return WriteFileAtomically(file, text + line + "\n");
}

win::HINSTANCE Answer(std::uintptr_t code) { return reinterpret_cast<win::HINSTANCE>(code); }

} // namespace
} // namespace platform

namespace win {

HINSTANCE ShellExecuteA(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR, INT) {
    using namespace platform;
    Machine* machine = CallMachine();
    if (!machine) return Answer(0);
    if (!lpFile || !*lpFile) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return Answer(ERROR_FILE_NOT_FOUND);
    }
    const std::string verb = lpOperation && *lpOperation ? lpOperation : "open";
    const std::string file = lpFile;
    // A page goes to the host's browser when there is a display and an opener; without them,
    // or when opening fails, the request is kept in the machine folder for the person to see.
    if (EqualsNoCase(verb, "open") && IsWebAddress(file) && HostHasDisplay()) {
        const std::string opener = FindOpener();
        if (!opener.empty() && OpenInBrowser(opener, file)) return Answer(42);
    }
    std::string line = verb + " " + file;
    if (lpParameters && *lpParameters) line += std::string(" ") + lpParameters;
    if (!Record(*machine, line)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return Answer(ERROR_ACCESS_DENIED);
    }
    return Answer(42);
}

} // namespace win
