// What every kernel call does the same way: find the current machine, fail with a
// last-error value, hand text back in a caller's buffer.
#pragma once

#include <string_view>

#include "platform/machine/machine.h"
#include "platform/win_types.h"

namespace platform {

// The machine the call works on; null, with ERROR_NOT_READY as the last error, when no
// machine is current.
Machine* CallMachine();

// Sets the last error and returns FALSE.
win::BOOL FailCall(win::DWORD error);

// A caller's path argument (a null pointer names nothing).
inline std::string_view PathArg(const char* path) { return path ? std::string_view(path) : std::string_view(); }

// An existing entry named as Windows accepts it: a file named with a separator at its end
// ("C:\a.exe\") is not found.
bool NamesExisting(const ResolvedPath& r);
// Why a path does not name an existing entry.
win::DWORD NotFoundError(const ResolvedPath& r);

// Copies `text` and its terminating zero when `size` can hold them and returns the length
// copied; else returns the size needed (with the zero) and leaves the buffer alone.
win::DWORD CopyOut(std::string_view text, char* buffer, win::DWORD size);

} // namespace platform
