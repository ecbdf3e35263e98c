// The functions the cleanup looks up at run time in "Kernel32.dll" and "psapi.dll", with
// their documented signatures, and the look-up itself.
#pragma once

#include "platform/kernel/win_kernel.h"
#include "platform/resources/win_resources.h"

using CreateToolhelp32SnapshotProc = win::HANDLE (*)(win::DWORD flags, win::DWORD processId);
using Process32Proc = win::BOOL (*)(win::HANDLE snapshot, win::PROCESSENTRY32* entry);
using EnumProcessesProc = win::BOOL (*)(win::DWORD* ids, win::DWORD bytes, win::DWORD* bytesReturned);
using GetModuleFileNameExAProc = win::DWORD (*)(win::HANDLE process, win::HMODULE module, win::LPSTR name,
                                               win::DWORD size);

// GetProcAddress cast to the documented signature (null when the function is missing). The
// cast goes through void (*)(), which converts to every function pointer type.
template <typename Proc> Proc LookUpProc(win::HMODULE module, const char* name) {
    return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(win::GetProcAddress(module, name)));
}
