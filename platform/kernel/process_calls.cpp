// OpenProcess, TerminateProcess and the program's own process handle.
#include "platform/kernel/call_support.h"
#include "platform/kernel/family_features.h"
#include "platform/kernel/process_objects.h"
#include "platform/kernel/program_process.h"
#include "platform/kernel/win_errors.h"
#include "platform/kernel/win_processes.h"

namespace platform {
namespace {

bool DebugPrivilegeEnabled(Machine& machine) {
    return machine.run().enabledPrivileges.count("SeDebugPrivilege") > 0;
}

} // namespace

win::DWORD ProcessIdOf(win::HANDLE handle) {
    if (handle == CurrentProcessPseudoHandle()) return ProgramProcessId();
    const ProcessHandle* process = HandleAs<ProcessHandle>(handle);
    return process ? process->id : 0;
}

} // namespace platform

namespace win {

HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL, DWORD dwProcessId) {
    using namespace platform;
    Machine* machine = CallMachine();
    if (!machine) return nullptr;
    const MachineProcess* process = dwProcessId ? machine->FindProcess(dwProcessId) : nullptr;
    if (!process) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A process of another account (a service running as the system) opens only for a
    // program that has enabled its debug privilege; the 9x family has no such protection.
    if (process->protectedProcess && HasNtSecurity(machine->profile().family) && !DebugPrivilegeEnabled(*machine)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return AddHandle(std::make_unique<ProcessHandle>(dwProcessId, dwDesiredAccess));
}

BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode) {
    using namespace platform;
    Machine* machine = CallMachine();
    if (!machine) return FALSE;
    const ProcessHandle* handle = HandleAs<ProcessHandle>(hProcess);
    if (hProcess != CurrentProcessPseudoHandle() && !handle) return FailCall(ERROR_INVALID_HANDLE);
    if (handle && !(handle->access & PROCESS_TERMINATE)) return FailCall(ERROR_ACCESS_DENIED);
    const DWORD id = ProcessIdOf(hProcess);
    const MachineProcess* process = id ? machine->FindProcess(id) : nullptr;
    // Windows answers a process that has already ended with access denied, too.
    if (!process || process->unkillable) return FailCall(ERROR_ACCESS_DENIED);
    if (process->program) EndProgram(static_cast<int>(uExitCode));
    if (!machine->EndProcess(id)) return FailCall(ERROR_WRITE_FAULT);
    return TRUE;
}

HANDLE GetCurrentProcess() { return platform::CurrentProcessPseudoHandle(); }

DWORD GetCurrentProcessId() { return platform::ProgramProcessId(); }

void ExitProcess(UINT uExitCode) { platform::EndProgram(static_cast<int>(uExitCode)); }

void exit(int status) { platform::EndProgram(status); }

} // namespace win
