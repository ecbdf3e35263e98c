// The end of Windows (ExitWindowsEx, user32) and opening a document or a web page
// (ShellExecuteA, shell32).
#pragma once

#include "platform/win_types.h"

namespace win {

inline constexpr UINT EWX_LOGOFF = 0x00000000;
inline constexpr UINT EWX_SHUTDOWN = 0x00000001;
inline constexpr UINT EWX_REBOOT = 0x00000002;
inline constexpr UINT EWX_FORCE = 0x00000004;
inline constexpr UINT EWX_POWEROFF = 0x00000008;
inline constexpr UINT EWX_FORCEIFHUNG = 0x00000010;

// Asks Windows to end: it returns at once, the program goes on until Windows closes it. The
// program's process leaves the machine's table now and its message loop gets WM_QUIT; when
// the program has ended, the machine logs off, shuts down (every process stops) or restarts
// (platform/machine/boot.h). On the NT family shutting down and restarting need the
// SeShutdownPrivilege enabled in the program's token (else ERROR_PRIVILEGE_NOT_HELD).
BOOL ExitWindowsEx(UINT uFlags, DWORD dwReason);

// "open" (or no verb) of a web address opens it in the host's browser when the host has a
// display; anything else, and every request on a host without one, is recorded in the
// machine folder's shell-requests.txt, one line each. Greater than 32 on success, as on
// Windows.
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                        LPCSTR lpDirectory, INT nShowCmd);

} // namespace win
