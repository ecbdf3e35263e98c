// HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet is no key of the SYSTEM hive: Windows makes it
// at boot, as a link to the control set that SYSTEM\Select\Current names (a DWORD N for
// ControlSet00N). A registry whose SYSTEM key has no CurrentControlSet of its own (one read
// from a hive file) follows the same link whenever a key is opened, created or deleted.
#pragma once

#include "platform/registry/tree.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::string_view kCurrentControlSet = "CurrentControlSet";

// The name CurrentControlSet stands for below `system` ("ControlSet001"), or nothing when
// `system` holds a CurrentControlSet key itself or Select\Current names no control set.
std::optional<std::string> CurrentControlSetTarget(const RegKey& system);

// Path parts below `parent` with the link followed: when `parent` is HKEY_LOCAL_MACHINE and
// the path goes through SYSTEM\CurrentControlSet, or `parent` is the SYSTEM key and the
// path begins with CurrentControlSet.
void FollowCurrentControlSet(const RegistryTree& tree, const RegKey* parent,
                             std::vector<std::string>& parts);
// The same for a path below HKEY_LOCAL_MACHINE given as text ("SYSTEM\CurrentControlSet\...").
std::string FollowCurrentControlSet(const RegistryTree& tree, std::string_view path);

} // namespace platform
