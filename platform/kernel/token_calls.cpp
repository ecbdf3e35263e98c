// The program's token: OpenProcessToken, LookupPrivilegeValueA, AdjustTokenPrivileges. The
// privileges the machine holds are present in the token, disabled until the program enables
// them; what is enabled lives with the program's run on its machine.
#include <cstring>
#include <string_view>

#include "platform/kernel/call_support.h"
#include "platform/kernel/family_features.h"
#include "platform/kernel/process_objects.h"
#include "platform/kernel/win_errors.h"
#include "platform/kernel/win_security.h"

namespace platform {
namespace {

// The locally unique ids Windows gives its privileges (the low part; the high part is 0).
struct PrivilegeId {
    const char* name;
    win::DWORD id;
};
constexpr PrivilegeId kPrivileges[] = {
    {"SeCreateTokenPrivilege", 2},         {"SeAssignPrimaryTokenPrivilege", 3},
    {"SeLockMemoryPrivilege", 4},          {"SeIncreaseQuotaPrivilege", 5},
    {"SeMachineAccountPrivilege", 6},      {"SeTcbPrivilege", 7},
    {"SeSecurityPrivilege", 8},            {"SeTakeOwnershipPrivilege", 9},
    {"SeLoadDriverPrivilege", 10},         {"SeSystemProfilePrivilege", 11},
    {"SeSystemtimePrivilege", 12},         {"SeProfileSingleProcessPrivilege", 13},
    {"SeIncreaseBasePriorityPrivilege", 14}, {"SeCreatePagefilePrivilege", 15},
    {"SeCreatePermanentPrivilege", 16},    {"SeBackupPrivilege", 17},
    {"SeRestorePrivilege", 18},            {"SeShutdownPrivilege", 19},
    {"SeDebugPrivilege", 20},              {"SeAuditPrivilege", 21},
    {"SeSystemEnvironmentPrivilege", 22},  {"SeChangeNotifyPrivilege", 23},
    {"SeRemoteShutdownPrivilege", 24},     {"SeUndockPrivilege", 25},
};

const char* PrivilegeName(const win::LUID& luid) {
    if (luid.HighPart != 0) return nullptr;
    for (const PrivilegeId& p : kPrivileges) {
        if (p.id == luid.LowPart) return p.name;
    }
    return nullptr;
}

// The machine of a security call; null (with the error set) on a family without security.
Machine* SecurityMachine() {
    Machine* machine = CallMachine();
    if (machine && !HasNtSecurity(machine->profile().family)) {
        FailCall(win::ERROR_CALL_NOT_IMPLEMENTED);
        return nullptr;
    }
    return machine;
}

} // namespace
} // namespace platform

namespace win {

BOOL OpenProcessToken(HANDLE ProcessHandle, DWORD DesiredAccess, PHANDLE TokenHandle) {
    using namespace platform;
    Machine* machine = SecurityMachine();
    if (!machine) return FALSE;
    if (!TokenHandle) return FailCall(ERROR_INVALID_PARAMETER);
    if (ProcessHandle != CurrentProcessPseudoHandle()) {
        const DWORD id = ProcessIdOf(ProcessHandle);
        if (!id) return FailCall(ERROR_INVALID_HANDLE);
        // Only the program's own token is modelled; another account's is not its to open.
        const MachineProcess* process = machine->FindProcess(id);
        if (!process || !process->program) return FailCall(ERROR_ACCESS_DENIED);
    }
    if (machine->config().tokenDenied) return FailCall(ERROR_ACCESS_DENIED);
    *TokenHandle = AddHandle(std::make_unique<platform::TokenHandle>(DesiredAccess));
    return TRUE;
}

BOOL LookupPrivilegeValueA(LPCSTR lpSystemName, LPCSTR lpName, PLUID lpLuid) {
    using namespace platform;
    if (!SecurityMachine()) return FALSE;
    if (lpSystemName && *lpSystemName) return FailCall(ERROR_NOT_SUPPORTED); // remote systems
    if (!lpName || !lpLuid) return FailCall(ERROR_INVALID_PARAMETER);
    for (const PrivilegeId& p : kPrivileges) {
        if (EqualsNoCase(p.name, lpName)) {
            *lpLuid = LUID{p.id, 0};
            return TRUE;
        }
    }
    return FailCall(ERROR_NO_SUCH_PRIVILEGE);
}

BOOL AdjustTokenPrivileges(HANDLE TokenHandle, BOOL DisableAllPrivileges, PTOKEN_PRIVILEGES NewState,
                           DWORD BufferLength, PTOKEN_PRIVILEGES PreviousState, LPDWORD ReturnLength) {
    using namespace platform;
    Machine* machine = SecurityMachine();
    if (!machine) return FALSE;
    const auto* token = HandleAs<platform::TokenHandle>(TokenHandle);
    if (!token) return FailCall(ERROR_INVALID_HANDLE);
    if (!(token->access & TOKEN_ADJUST_PRIVILEGES)) return FailCall(ERROR_ACCESS_DENIED);
    if (PreviousState && !(token->access & TOKEN_QUERY)) return FailCall(ERROR_ACCESS_DENIED);
    auto& enabled = machine->run().enabledPrivileges;

    // The changes first, then (when the previous state fits) all of them at once.
    struct Change {
        const char* name;
        LUID luid;
        bool enable;
    };
    std::vector<Change> changes;
    bool notAll = false;
    if (DisableAllPrivileges) {
        for (const std::string& name : enabled) {
            for (const PrivilegeId& p : kPrivileges) {
                if (name == p.name) changes.push_back({p.name, LUID{p.id, 0}, false});
            }
        }
    } else {
        if (!NewState) return FailCall(ERROR_INVALID_PARAMETER);
        const LUID_AND_ATTRIBUTES* entries = NewState->Privileges;
        for (DWORD i = 0; i < NewState->PrivilegeCount; ++i) {
            const char* name = PrivilegeName(entries[i].Luid);
            if (!name || !machine->HoldsPrivilege(name)) {
                notAll = true;
                continue;
            }
            const bool enable = (entries[i].Attributes & SE_PRIVILEGE_ENABLED) != 0;
            if (enable != (enabled.count(name) > 0)) changes.push_back({name, entries[i].Luid, enable});
        }
    }
    if (PreviousState) {
        const DWORD needed = static_cast<DWORD>(sizeof(DWORD) + changes.size() * sizeof(LUID_AND_ATTRIBUTES));
        if (ReturnLength) *ReturnLength = needed;
        if (BufferLength < needed) return FailCall(ERROR_INSUFFICIENT_BUFFER);
        PreviousState->PrivilegeCount = static_cast<DWORD>(changes.size());
        LUID_AND_ATTRIBUTES* previous = PreviousState->Privileges;
        for (std::size_t i = 0; i < changes.size(); ++i) {
            previous[i] = LUID_AND_ATTRIBUTES{changes[i].luid, changes[i].enable ? 0u : SE_PRIVILEGE_ENABLED};
        }
    }
    for (const Change& c : changes) {
        if (c.enable) {
            enabled.insert(c.name);
        } else {
            enabled.erase(c.name);
        }
    }
    // Windows reports a partial adjustment through the last error of a successful call, and
    // clears it when everything was adjusted.
    SetLastError(notAll ? ERROR_NOT_ALL_ASSIGNED : ERROR_SUCCESS);
    return TRUE;
}

} // namespace win
