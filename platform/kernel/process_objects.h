// The kernel objects of processes: a process handle (the process by id, with the access it
// was opened for), a Toolhelp snapshot (the list as it was when taken), a token.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/handle_table.h"
#include "platform/kernel/win_processes.h"

namespace platform {

struct ProcessHandle final : KernelObject {
    ProcessHandle(win::DWORD id, win::DWORD access) : id(id), access(access) {}
    win::DWORD id;
    win::DWORD access;
};

struct ProcessSnapshot final : KernelObject {
    struct Entry {
        win::DWORD id;
        std::string exeFile; // as PROCESSENTRY32 gives it on the machine's family
    };
    std::vector<Entry> entries;
    std::size_t next = 0; // the entry Process32Next gives
};

struct TokenHandle final : KernelObject {
    explicit TokenHandle(win::DWORD access) : access(access) {}
    win::DWORD access;
};

// GetCurrentProcess()'s pseudo handle.
inline win::HANDLE CurrentProcessPseudoHandle() {
    return reinterpret_cast<win::HANDLE>(static_cast<std::intptr_t>(-1));
}

// The id a process handle names: the program's own for the pseudo handle; 0 for a handle
// that is no process handle.
win::DWORD ProcessIdOf(win::HANDLE handle);

} // namespace platform
