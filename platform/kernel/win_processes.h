// Processes of the machine through their Windows calls (kernel32), and the ways the program
// itself ends. The program is a process of the machine too, while it runs.
#pragma once

#include "platform/win_types.h"

namespace win {

// Access rights of a process handle.
inline constexpr DWORD PROCESS_TERMINATE = 0x0001;
inline constexpr DWORD PROCESS_CREATE_THREAD = 0x0002;
inline constexpr DWORD PROCESS_VM_OPERATION = 0x0008;
inline constexpr DWORD PROCESS_VM_READ = 0x0010;
inline constexpr DWORD PROCESS_VM_WRITE = 0x0020;
inline constexpr DWORD PROCESS_DUP_HANDLE = 0x0040;
inline constexpr DWORD PROCESS_CREATE_PROCESS = 0x0080;
inline constexpr DWORD PROCESS_SET_QUOTA = 0x0100;
inline constexpr DWORD PROCESS_SET_INFORMATION = 0x0200;
inline constexpr DWORD PROCESS_QUERY_INFORMATION = 0x0400;
inline constexpr DWORD SYNCHRONIZE = 0x00100000;
inline constexpr DWORD PROCESS_ALL_ACCESS = 0x001F0FFF;

// A handle of a running process, or null: ERROR_INVALID_PARAMETER for an id that runs no
// process; ERROR_ACCESS_DENIED (NT family) for a protected process unless the program has
// enabled SeDebugPrivilege in its token.
HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId);
// Ends the process: it leaves the machine's table, the files it held are free, its service
// has stopped. Needs PROCESS_TERMINATE; ERROR_ACCESS_DENIED for a process that cannot be
// terminated or has already ended. Ending the program's own process ends the program.
BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode);
// The pseudo handle of the program's own process, (HANDLE)-1; it needs no closing.
HANDLE GetCurrentProcess();
DWORD GetCurrentProcessId();

// The program ends here: its process leaves the machine's table (and a restart it asked for
// with ExitWindowsEx is carried out), then the host process exits with the code.
[[noreturn]] void ExitProcess(UINT uExitCode);
// The run-time's exit: the same end of the program.
[[noreturn]] void exit(int status);

} // namespace win
