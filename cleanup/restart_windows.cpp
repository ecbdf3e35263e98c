// RestartWindows: the shutdown privilege on the NT family, then the restart.
#include "cleanup/platform_probe.h"
#include "cleanup/reboot_removal.h"
#include "platform/kernel/win_kernel.h"
#include "platform/shell/win_shell.h"

namespace {

// 0 when the privilege is enabled; else the error the adjustment left (ERROR_NOT_ALL_ASSIGNED
// when the account does not hold it).
win::DWORD EnableShutdownPrivilege(win::HANDLE token) {
    win::TOKEN_PRIVILEGES privileges{};
    win::LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid);
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = win::SE_PRIVILEGE_ENABLED;
    win::AdjustTokenPrivileges(token, win::FALSE, &privileges, 0, nullptr, nullptr);
    return win::GetLastError();
}

} // namespace

std::int32_t RestartWindows() {
    if (GetPlatformKind() != PlatformWin9x) {
        win::HANDLE token = nullptr;
        if (!win::OpenProcessToken(win::GetCurrentProcess(), win::TOKEN_ADJUST_PRIVILEGES | win::TOKEN_QUERY, &token)) {
            return 0;
        }
        const win::DWORD error = EnableShutdownPrivilege(token);
        win::CloseHandle(token);
        if (error != 0) return static_cast<std::int32_t>(error);
    }
    return win::ExitWindowsEx(win::EWX_REBOOT | win::EWX_FORCE, 0);
}
