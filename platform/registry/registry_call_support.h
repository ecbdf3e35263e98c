// Pieces shared by the files of RegistryCalls: what a handle resolves to, and the name, path
// and data conventions of the A calls.
#pragma once

#include "platform/registry/registry_calls.h"
#include "platform/win_types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct RegistryCalls::Target {
    RegKey* key = nullptr;
    std::size_t depth = 0; // levels below the root
};

namespace regcalls {

inline constexpr win::LSTATUS kOk = win::ERROR_SUCCESS;

// The rights a handle gets for a desired access (generic rights mapped to the key rights).
win::REGSAM EffectiveAccess(win::REGSAM desired);
// An A-call name (Windows-1252, may be null for "") in the tree's UTF-8.
std::string NameFromAnsi(win::LPCSTR text);
// The machine's registry file cannot carry a line break inside a name.
bool HasLineBreak(std::string_view name);
// The parts of a subkey path; a leading backslash is ERROR_BAD_PATHNAME, empty parts are
// passed over.
win::LSTATUS SplitPath(win::LPCSTR subKey, std::vector<std::string>& parts);
// The data convention of the query and the enumeration: no buffer asks for the size; a buffer
// too small gets ERROR_MORE_DATA and the size needed, its contents untouched.
win::LSTATUS CopyData(const std::vector<std::uint8_t>& bytes, win::LPBYTE data,
                      win::LPDWORD cbData);

} // namespace regcalls
} // namespace platform
