// The table of open registry handles. A handle names one key of one tree with the access it
// was opened for; it watches the key's life token, so a handle whose key was deleted (or
// whose tree was replaced) answers ERROR_KEY_DELETED instead of reaching freed memory.
// Handle numbers are never reused, so a closed handle cannot alias a later one.
#pragma once

#include "platform/registry/tree.h"
#include "platform/win_types.h"

#include <cstddef>
#include <memory>

namespace platform::reghandles {

struct OpenKey {
    RegKey* key = nullptr;
    std::weak_ptr<const void> life;
    win::REGSAM access = 0;
    const RegistryTree* tree = nullptr;
    std::size_t depth = 0; // levels below the root (a root is 0)
};

win::HKEY Add(OpenKey entry);
// Null for a handle that is not open.
OpenKey* Find(win::HKEY handle);
bool Remove(win::HKEY handle);
std::size_t Count();

} // namespace platform::reghandles
