// The rules by which Windows refuses to open, delete or move a file that exists, in one
// place for the kernel's calls and the run-time's. Each returns 0 when the operation may
// go ahead, else the error Windows gives.
#pragma once

#include "platform/machine/machine.h"
#include "platform/win_types.h"

namespace platform {

// A folder cannot be opened as a file; a file held exclusively cannot be opened at all; a
// read-only file, and a file held for reading (a running image, a loaded module), cannot
// be opened for writing.
win::DWORD OpenRefusal(const Machine& machine, const ResolvedPath& file, bool forWriting);

// A read-only file, a file held by a process and a file the program has open cannot be
// deleted.
win::DWORD DeleteRefusal(const Machine& machine, const ResolvedPath& file);

// A held file cannot be moved, nor a folder with a held file inside.
win::DWORD MoveRefusal(const Machine& machine, const ResolvedPath& entry);

} // namespace platform
