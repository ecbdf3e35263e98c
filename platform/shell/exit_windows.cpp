// ExitWindowsEx: the program ends first, then the machine does what was asked
// (platform/kernel/program_process.h carries it out when the program has ended).
#include "platform/kernel/call_support.h"
#include "platform/kernel/family_features.h"
#include "platform/kernel/program_process.h"
#include "platform/kernel/win_errors.h"
#include "platform/shell/win_shell.h"
#include "platform/user/win_user.h"

namespace win {

BOOL ExitWindowsEx(UINT uFlags, DWORD) {
    using namespace platform;
    Machine* machine = CallMachine();
    if (!machine) return FALSE;
    SystemExit request = SystemExit::Logoff;
    if (uFlags & EWX_REBOOT) {
        request = SystemExit::Restart;
    } else if (uFlags & (EWX_SHUTDOWN | EWX_POWEROFF)) {
        request = SystemExit::Shutdown;
    }
    const bool needsPrivilege = request != SystemExit::Logoff && HasNtSecurity(machine->profile().family);
    if (needsPrivilege && !machine->run().enabledPrivileges.count("SeShutdownPrivilege")) {
        return FailCall(ERROR_PRIVILEGE_NOT_HELD);
    }
    machine->run().exitRequest = request;
    // Windows closes the program (with EWX_FORCE without asking it): its process is gone
    // from the table at once, and its message loop ends.
    if (const DWORD id = ProgramProcessId()) (void)machine->EndProcess(id);
    PostQuitMessage(0);
    return TRUE;
}

} // namespace win
