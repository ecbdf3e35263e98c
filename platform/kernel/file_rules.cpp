/*
 * Each check runs in a fixed order and returns the first refusal that applies, so the order
 * decides the error: OpenRefusal tests locks before read-only, DeleteRefusal read-only before
 * locks.
 */
#include "platform/kernel/file_rules.h"

#include "platform/crt/program_files.h"
#include "platform/kernel/win_files.h"

namespace platform {

win::DWORD OpenRefusal(const Machine& machine, const ResolvedPath& file, bool forWriting) {
    if (file.isDirectory) return win::ERROR_ACCESS_DENIED;
    const auto lock = machine.LockOn(file);
    if (lock == LockKind::Exclusive) return win::ERROR_SHARING_VIOLATION;
    if (!forWriting) return 0;
    // Reached only after the exclusive-lock test, so a read-only file held exclusively gets
    // ERROR_SHARING_VIOLATION here, not access denied.
    if (machine.AttributesOf(file) & win::FILE_ATTRIBUTE_READONLY) return win::ERROR_ACCESS_DENIED;
    // A mapped image shares reading only.
    if (lock == LockKind::Read) return win::ERROR_SHARING_VIOLATION;
    return 0;
}

win::DWORD DeleteRefusal(const Machine& machine, const ResolvedPath& file) {
    if (file.isDirectory) return win::ERROR_ACCESS_DENIED;
    // Before the lock tests: a read-only file that is also locked is refused as
    // ERROR_ACCESS_DENIED.
    if (machine.AttributesOf(file) & win::FILE_ATTRIBUTE_READONLY) return win::ERROR_ACCESS_DENIED;
    const auto lock = machine.LockOn(file);
    if (lock == LockKind::Exclusive) return win::ERROR_SHARING_VIOLATION;
    // Deleting the image of a running process is refused as access denied, not as sharing.
    if (lock == LockKind::Read) return win::ERROR_ACCESS_DENIED;
    // The run-time opens without sharing deletion.
    if (ProgramHasOpen(file.host)) return win::ERROR_SHARING_VIOLATION;
    return 0;
}

win::DWORD MoveRefusal(const Machine& machine, const ResolvedPath& entry) {
    if (entry.isDirectory) {
        // A folder counts as held when any lock or any file the program has open lies anywhere
        // below it, and that is refused as access denied rather than sharing.
        const bool held = machine.AnyLockBelow(entry) || ProgramHasOpenBelow(entry.host);
        return held ? win::ERROR_ACCESS_DENIED : 0;
    }
    // Any lock the machine reports on a file, reading or exclusive, refuses the move.
    if (machine.LockOn(entry) || ProgramHasOpen(entry.host)) return win::ERROR_SHARING_VIOLATION;
    return 0;
}

} // namespace platform
