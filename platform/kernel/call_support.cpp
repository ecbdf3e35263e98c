/*
 * Helpers shared by kernel calls. Each failure path sets the last error before it returns.
 */
#include "platform/kernel/call_support.h"

#include <cstring>

#include "platform/kernel/win_errors.h"

namespace platform {

Machine* CallMachine() {
    Machine* machine = CurrentMachineOrNull();
    if (!machine) win::SetLastError(win::ERROR_NOT_READY);
    return machine;
}

win::BOOL FailCall(win::DWORD error) {
    win::SetLastError(error);
    return win::FALSE;
}

bool NamesExisting(const ResolvedPath& r) { return r.exists && (r.isDirectory || !r.trailingSeparator); }

win::DWORD NotFoundError(const ResolvedPath& r) {
    // An existing file named with a trailing separator fails as a bad name; anything else takes
    // the path's own missing-entry error.
    if (r.exists && r.trailingSeparator) return win::ERROR_INVALID_NAME;
    return r.MissingError();
}

win::DWORD CopyOut(std::string_view text, char* buffer, win::DWORD size) {
    const auto length = static_cast<win::DWORD>(text.size());
    // Example: "abc" with size 3 returns 4 and writes nothing; with size 4 it writes "abc\0" and
    // returns 3, so a result below size means success.
    if (!buffer || size <= length) return length + 1;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return length;
}

} // namespace platform
