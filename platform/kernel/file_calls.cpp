// Attributes, deletion and new folders.
#include "platform/kernel/call_support.h"
#include "platform/kernel/file_removal.h"
#include "platform/kernel/file_rules.h"
#include "platform/kernel/win_errors.h"
#include "platform/kernel/win_files.h"
#include "platform/machine/folder_listing.h"

#include <sys/stat.h>
#include <unistd.h>

namespace win {

// A name that does not exist gives INVALID_FILE_ATTRIBUTES with the last error from NotFoundError;
// otherwise the machine's attributes for the resolved entry.
DWORD GetFileAttributesA(LPCSTR lpFileName) {
    using namespace platform;
    Machine* machine = CallMachine();
    if (!machine) return INVALID_FILE_ATTRIBUTES;
    const ResolvedPath r = machine->Resolve(PathArg(lpFileName));
    if (!NamesExisting(r)) {
        SetLastError(NotFoundError(r));
        return INVALID_FILE_ATTRIBUTES;
    }
    return machine->AttributesOf(r);
}

BOOL SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes) {
    using namespace platform;
    Machine* machine = CallMachine();
    if (!machine) return FALSE;
    const ResolvedPath r = machine->Resolve(PathArg(lpFileName));
    if (!NamesExisting(r)) return FailCall(NotFoundError(r));
    // emplace leaves an existing key alone, so the value kept is the entry's attributes before its
    // first change in the run; it is stored before SetAttributes, so it is kept even when the set
    // fails.
    machine->run().attributesBefore.emplace(r.win, machine->AttributesOf(r)); // the first only
    if (!machine->SetAttributes(r, dwFileAttributes)) return FailCall(ERROR_WRITE_FAULT);
    return TRUE;
}

BOOL DeleteFileA(LPCSTR lpFileName) {
    using namespace platform;
    Machine* machine = CallMachine();
    if (!machine) return FALSE;
    const ResolvedPath r = machine->Resolve(PathArg(lpFileName));
    if (!NamesExisting(r)) return FailCall(NotFoundError(r));
    // The refusals, the quarantine copy and the unlink all happen in RemoveExistingFile, the same
    // step MoveFileExA uses to replace a file.
    return RemoveExistingFile(*machine, r, QuarantineOperation::Delete);
}

BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES) {
    using namespace platform;
    Machine* machine = CallMachine();
    if (!machine) return FALSE;
    const ResolvedPath r = machine->Resolve(PathArg(lpPathName));
    if (!r.ok()) return FailCall(r.error);
    // Tested before the parent: an existing file or folder of that name gives
    // ERROR_ALREADY_EXISTS.
    if (r.exists) return FailCall(ERROR_ALREADY_EXISTS);
    if (!r.parentExists) return FailCall(ERROR_PATH_NOT_FOUND);
    // Any mkdir failure on the host is reported as ERROR_ACCESS_DENIED.
    if (::mkdir(r.host.c_str(), 0755) != 0) return FailCall(ERROR_ACCESS_DENIED);
    NoteFolderChange();
    return TRUE;
}

} // namespace win
