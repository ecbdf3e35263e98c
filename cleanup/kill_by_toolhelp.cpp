// KillByToolhelp: the Windows 9x way.
#include <cstdlib>
#include <cstring>

#include "cleanup/process_kill_ways.h"
#include "cleanup/system_procs.h"
#include "platform/crt/win_strings.h"

namespace {

// The text after the last backslash, or all of it.
const char* BaseName(const char* path) {
    // Only a backslash counts as a separator, so "C:\WIN\A.EXE" gives "A.EXE", while a path with
    // forward slashes comes back whole.
    const char* slash = std::strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

// Gives 1 only when the process could be opened and TerminateProcess succeeded. A process that
// cannot be opened gives 0, and its handle is closed only after the 500 ms pause.
std::int32_t TerminateById(win::DWORD processId) {
    win::Sleep(50);
    const win::HANDLE process =
        win::OpenProcess(win::PROCESS_TERMINATE | win::PROCESS_QUERY_INFORMATION, win::FALSE, processId);
    const std::int32_t result = process && win::TerminateProcess(process, 0) ? 1 : 0;
    win::Sleep(500);
    if (process) win::CloseHandle(process);
    return result;
}

// Walks the snapshot from its first entry and ends the first process of the file.
std::int32_t KillFirstMatch(win::HMODULE kernel, win::HANDLE snapshot, win::PROCESSENTRY32* entry,
                            const char* target) {
    const auto first = LookUpProc<Process32Proc>(kernel, "Process32First");
    // Process32First requires dwSize to be set before the call. A missing function or an empty
    // snapshot gives 0.
    entry->dwSize = sizeof(win::PROCESSENTRY32);
    if (!first || !first(snapshot, entry)) return 0;
    for (;;) {
        // The system terminates szExeFile; the last byte is made sure of all the same.
        entry->szExeFile[sizeof entry->szExeFile - 1] = 0;
        // _stricmp ignores case, so the uppercased target still matches. The first match ends the
        // walk with the termination's result, and later processes of the same file are left
        // running.
        if (win::_stricmp(BaseName(entry->szExeFile), target) == 0) return TerminateById(entry->th32ProcessID);
        const auto next = LookUpProc<Process32Proc>(kernel, "Process32Next");
        if (!next) return 0;
        win::Sleep(100);
        // Reaching the snapshot's end means no process of the file was found, which gives 0.
        if (!next(snapshot, entry)) return 0;
        win::Sleep(100);
    }
}

} // namespace

std::int32_t KillByToolhelp(const char* path) {
    const win::HMODULE kernel = win::LoadLibraryA("Kernel32.dll");
    win::Sleep(100);
    if (!kernel) return 0;
    // The entry is zero-filled and on the heap. Every path after this point frees it.
    auto* entry = static_cast<win::PROCESSENTRY32*>(std::calloc(1, sizeof(win::PROCESSENTRY32)));
    if (!entry) return 0;
    const auto createSnapshot = LookUpProc<CreateToolhelp32SnapshotProc>(kernel, "CreateToolhelp32Snapshot");
    // A missing CreateToolhelp32Snapshot is treated like a failed snapshot.
    const win::HANDLE snapshot = createSnapshot ? createSnapshot(win::TH32CS_SNAPPROCESS, 0) : win::INVALID_HANDLE_VALUE;
    if (createSnapshot) win::Sleep(100);
    if (snapshot == win::INVALID_HANDLE_VALUE) {
        std::free(entry);
        return 0;
    }
    char target[260] = {};
    // At most 259 characters are copied, so the zeroed last byte always terminates the target.
    std::strncpy(target, BaseName(path), sizeof target - 1);
    win::_strupr(target);
    const std::int32_t result = KillFirstMatch(kernel, snapshot, entry, target);
    std::free(entry);
    win::CloseHandle(snapshot);
    return result;
}
