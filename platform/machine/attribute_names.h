// File attribute bits by the names machine.json and the tools use.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

namespace platform {

// "readonly", "hidden", "system", "archive", "normal", "temporary", "offline", "notindexed"
std::optional<win::DWORD> ParseAttributeName(std::string_view name);
// The names of the bits set, in the order above.
std::vector<std::string> AttributeNames(win::DWORD attributes);
// "readonly, hidden, ..." for messages.
std::string AttributeNameList();

// The bits SetFileAttributesA can keep; NORMAL only stands alone.
win::DWORD SettableAttributes(win::DWORD attributes);

} // namespace platform
