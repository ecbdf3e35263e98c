// ShellExecuteA: a web page in the host's browser, or a line in the machine folder.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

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
        if (std::strcmp(choice, "sdl") == 0) return true;
    }
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool IsWebAddress(std::string_view file) { return StartsWithNoCase(file, "http://") || StartsWithNoCase(file, "https://"); }

// xdg-open in a grandchild, so that neither a browser that stays nor xdg-open itself is
// waited for or left as a zombie; the address is one argument, never seen by a shell.
bool OpenInBrowser(const std::string& address) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        if (::fork() == 0) {
            ::execlp("xdg-open", "xdg-open", address.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
    if (EqualsNoCase(verb, "open") && IsWebAddress(file) && HostHasDisplay() && OpenInBrowser(file)) return Answer(42);
    std::string line = verb + " " + file;
    if (lpParameters && *lpParameters) line += std::string(" ") + lpParameters;
    if (!Record(*machine, line)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return Answer(ERROR_ACCESS_DENIED);
    }
    return Answer(42);
}

} // namespace win
