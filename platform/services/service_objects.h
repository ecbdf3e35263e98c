// The service control manager's handles: the manager, and a service by name. They live in
// the kernel's handle table, closed by CloseServiceHandle only.
#pragma once

#include <string>

#include "platform/kernel/handle_table.h"
#include "platform/services/win_services.h"

namespace platform {

struct ServiceManagerHandle final : KernelObject {
    explicit ServiceManagerHandle(win::DWORD access) : access(access) {}
    bool ClosedByCloseHandle() const override { return false; }
    win::DWORD access;
};

struct ServiceHandle final : KernelObject {
    ServiceHandle(std::string name, win::DWORD access) : name(std::move(name)), access(access) {}
    bool ClosedByCloseHandle() const override { return false; }
    std::string name;
    win::DWORD access;
};

inline win::SC_HANDLE ToScHandle(win::HANDLE h) { return reinterpret_cast<win::SC_HANDLE>(h); }
inline win::HANDLE FromScHandle(win::SC_HANDLE h) { return reinterpret_cast<win::HANDLE>(h); }

} // namespace platform
