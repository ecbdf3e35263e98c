// psapi.dll: EnumProcesses and GetModuleFileNameExA.
#include <cstring>

#include "platform/kernel/call_support.h"
#include "platform/kernel/process_objects.h"
#include "platform/kernel/toolhelp.h"
#include "platform/kernel/win_errors.h"

namespace platform::psapi {

win::BOOL EnumProcesses(win::DWORD* lpidProcess, win::DWORD cb, win::DWORD* lpcbNeeded) {
    Machine* machine = CallMachine();
    if (!machine) return win::FALSE;
    // lpcbNeeded is required, and a null id array is accepted only when cb is too small to hold
    // one id, so cb 0 with a null array succeeds and reports 0 bytes.
    if (!lpcbNeeded || (!lpidProcess && cb >= sizeof(win::DWORD))) return FailCall(win::ERROR_INVALID_PARAMETER);
    // Only whole ids count: cb 10 leaves room for two four-byte ids and ignores the last 2 bytes.
    const std::size_t room = cb / sizeof(win::DWORD);
    std::size_t n = 0;
    for (const MachineProcess& p : machine->processes()) {
        // Filling stops once the buffer is full, and *lpcbNeeded then reports the bytes written,
        // not the bytes the whole list needs. A result equal to cb may therefore mean the list was
        // cut short.
        if (n == room) break;
        lpidProcess[n++] = p.id;
    }
    *lpcbNeeded = static_cast<win::DWORD>(n * sizeof(win::DWORD));
    return win::TRUE;
}

win::DWORD GetModuleFileNameExA(win::HANDLE hProcess, win::HMODULE hModule, win::LPSTR lpFilename,
                                win::DWORD nSize) {
    Machine* machine = CallMachine();
    if (!machine) return 0;
    const ProcessHandle* handle = HandleAs<ProcessHandle>(hProcess);
    // The pseudo handle needs no ProcessHandle and skips the access check below; it names the
    // program's own process.
    if (!handle && hProcess != CurrentProcessPseudoHandle()) return FailCall(win::ERROR_INVALID_HANDLE);
    constexpr win::DWORD kNeeded = win::PROCESS_QUERY_INFORMATION | win::PROCESS_VM_READ;
    if (handle && (handle->access & kNeeded) != kNeeded) return FailCall(win::ERROR_ACCESS_DENIED);
    const MachineProcess* process = machine->FindProcess(ProcessIdOf(hProcess));
    // The modules of other processes are not listed; only the executable (no module) is.
    if (!process || hModule) return FailCall(win::ERROR_INVALID_HANDLE);
    if (!lpFilename || nSize == 0) return FailCall(win::ERROR_INSUFFICIENT_BUFFER);
    // An image of 20 characters with nSize 8 copies 7 characters and a terminator and answers 7.
    // The count never includes the terminator.
    const std::size_t n = std::min<std::size_t>(process->image.size(), nSize - 1);
    std::memcpy(lpFilename, process->image.data(), n);
    lpFilename[n] = '\0';
    return static_cast<win::DWORD>(n);
}

} // namespace platform::psapi
