// The functions behind kernel32's Toolhelp exports and psapi.dll's (win_toolhelp.h has their
// documented signatures); the program reaches them through GetProcAddress.
#pragma once

#include "platform/kernel/win_toolhelp.h"

namespace platform::toolhelp {

win::HANDLE CreateToolhelp32Snapshot(win::DWORD dwFlags, win::DWORD th32ProcessID);
win::BOOL Process32First(win::HANDLE hSnapshot, win::PROCESSENTRY32* lppe);
win::BOOL Process32Next(win::HANDLE hSnapshot, win::PROCESSENTRY32* lppe);

} // namespace platform::toolhelp

namespace platform::psapi {

// The ids of the running processes, as many as `cb` bytes hold; *lpcbNeeded: bytes written.
win::BOOL EnumProcesses(win::DWORD* lpidProcess, win::DWORD cb, win::DWORD* lpcbNeeded);
// hModule null: the process's executable. Needs PROCESS_QUERY_INFORMATION | PROCESS_VM_READ.
// A path longer than the buffer is cut to nSize - 1 characters and terminated.
win::DWORD GetModuleFileNameExA(win::HANDLE hProcess, win::HMODULE hModule, win::LPSTR lpFilename,
                                win::DWORD nSize);

} // namespace platform::psapi
