// Machines with running processes, for the tests of processes, services and restarts.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/win_kernel.h"
#include "platform/machine/builder.h"

namespace platform::testing {

inline MachineProcess Running(std::string image, win::DWORD id = 0) {
    MachineProcess p;
    p.id = id;
    p.image = std::move(image);
    return p;
}

inline MachineProcess Protected(MachineProcess p) {
    p.protectedProcess = true;
    return p;
}

inline MachineProcess Unkillable(MachineProcess p) {
    p.unkillable = true;
    return p;
}

// The ids of the current machine's processes, in order.
inline std::vector<win::DWORD> RunningIds() {
    std::vector<win::DWORD> ids;
    for (const MachineProcess& p : CurrentMachine().processes()) ids.push_back(p.id);
    return ids;
}

inline bool IsRunning(win::DWORD id) { return CurrentMachine().FindProcess(id) != nullptr; }

// Enables a privilege in the program's token as a program does; the last error afterwards
// (0: enabled, ERROR_NOT_ALL_ASSIGNED: the machine does not hold it).
inline win::DWORD EnablePrivilege(const char* name) {
    win::HANDLE token = nullptr;
    if (!win::OpenProcessToken(win::GetCurrentProcess(), win::TOKEN_ADJUST_PRIVILEGES, &token)) return win::GetLastError();
    win::TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = win::SE_PRIVILEGE_ENABLED;
    win::LookupPrivilegeValueA(nullptr, name, &privileges.Privileges[0].Luid);
    win::AdjustTokenPrivileges(token, win::FALSE, &privileges, 0, nullptr, nullptr);
    const win::DWORD error = win::GetLastError();
    win::CloseHandle(token);
    return error;
}

} // namespace platform::testing
