// MoveFileExA: a move with options now, or one recorded for the next start of Windows.
#include "platform/kernel/call_support.h"
#include "platform/kernel/family_features.h"
#include "platform/kernel/file_removal.h"
#include "platform/kernel/file_rules.h"
#include "platform/kernel/win_errors.h"
#include "platform/kernel/win_files.h"
#include "platform/machine/pending_operations.h"

namespace platform {
namespace {

// The NT family keeps the operation in the Session Manager's list, written through at once.
win::BOOL RecordForReboot(Machine& machine, const ResolvedPath& from, const char* newName, win::DWORD flags) {
    PendingOperation op{std::string(kNtPathPrefix) + from.win, ""};
    if (newName && *newName) {
        const ResolvedPath to = machine.Resolve(newName);
        if (!to.ok()) return FailCall(to.error);
        op.target = (flags & win::MOVEFILE_REPLACE_EXISTING ? "!" : "") + std::string(kNtPathPrefix) + to.win;
    }
    std::vector<PendingOperation> operations = PendingOperations(machine.registry());
    const std::vector<PendingOperation> before = operations;
    operations.push_back(std::move(op));
    SetPendingOperations(machine.registry(), operations);
    if (!machine.SaveRegistry()) {
        SetPendingOperations(machine.registry(), before);
        return FailCall(win::ERROR_CANTWRITE);
    }
    return win::TRUE;
}

} // namespace
} // namespace platform

namespace win {

BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
    using namespace platform;
    Machine* machine = CallMachine();
    if (!machine) return FALSE;
    if (dwFlags & MOVEFILE_DELAY_UNTIL_REBOOT) {
        // Windows 9x has the function only as a stub; its programs write wininit.ini instead.
        if (!HasNtSecurity(machine->profile().family)) return FailCall(ERROR_CALL_NOT_IMPLEMENTED);
        if (dwFlags & MOVEFILE_COPY_ALLOWED) return FailCall(ERROR_INVALID_PARAMETER);
        const ResolvedPath from = machine->Resolve(PathArg(lpExistingFileName));
        if (!NamesExisting(from)) return FailCall(NotFoundError(from));
        if (from.isRoot) return FailCall(ERROR_ACCESS_DENIED);
        return RecordForReboot(*machine, from, lpNewFileName, dwFlags);
    }
    if (!lpNewFileName) return FailCall(ERROR_INVALID_PARAMETER);
    const ResolvedPath to = machine->Resolve(PathArg(lpNewFileName));
    const ResolvedPath from = machine->Resolve(PathArg(lpExistingFileName));
    const bool replacing = (dwFlags & MOVEFILE_REPLACE_EXISTING) && to.exists && !to.isDirectory &&
                           NamesExisting(from) && to.host != from.host;
    if (replacing) {
        // Refuse before the old file goes, so that a move that cannot happen loses nothing.
        if (const DWORD refusal = MoveRefusal(*machine, from)) return FailCall(refusal);
        if (!NamesExisting(to)) return FailCall(NotFoundError(to));
        if (!RemoveExistingFile(*machine, to, QuarantineOperation::Replace)) return FALSE;
    }
    return MoveFileA(lpExistingFileName, lpNewFileName);
}

} // namespace win
