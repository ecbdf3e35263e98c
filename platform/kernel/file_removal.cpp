#include "platform/kernel/file_removal.h"

#include "platform/kernel/call_support.h"
#include "platform/kernel/file_rules.h"
#include "platform/kernel/win_errors.h"
#include "platform/machine/folder_listing.h"

#include <unistd.h>

namespace platform {

win::BOOL RemoveExistingFile(Machine& machine, const ResolvedPath& file, QuarantineOperation operation) {
    if (const win::DWORD refusal = DeleteRefusal(machine, file)) return FailCall(refusal);
    if (!KeepInQuarantine(machine, file, operation)) return FailCall(win::ERROR_WRITE_FAULT);
    if (::unlink(file.host.c_str()) != 0) return FailCall(win::ERROR_ACCESS_DENIED);
    NoteFolderChange();
    // The file is gone whatever happens to the bookkeeping: a stale entry only names nothing.
    (void)machine.ForgetAttributes(file);
    return win::TRUE;
}

} // namespace platform
