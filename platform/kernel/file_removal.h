// The one way the kernel's calls delete a file: Windows' refusals first, then the copy in the
// machine's quarantine, then the file. A file whose copy cannot be kept stays, and the call
// fails with ERROR_WRITE_FAULT: the machine never loses a file it could not keep.
#pragma once

#include "platform/machine/machine.h"
#include "platform/machine/quarantine.h"
#include "platform/win_types.h"

namespace platform {

// `file` names an existing entry. TRUE when it is gone; else FALSE with the last error set.
win::BOOL RemoveExistingFile(Machine& machine, const ResolvedPath& file, QuarantineOperation operation);

} // namespace platform
