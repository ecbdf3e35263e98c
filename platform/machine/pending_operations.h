// The file operations the NT family carries out at its next start: the REG_MULTI_SZ value
// PendingFileRenameOperations of the Session Manager key, a list of pairs of NT paths
// ("\??\C:\dir\file"): the source, then the target, or an empty target to delete the source.
// A target that begins with '!' may replace an existing file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/tree.h"

namespace platform {

inline constexpr std::string_view kSessionManagerKey =
    "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
inline constexpr std::string_view kPendingOperationsValue = "PendingFileRenameOperations";
inline constexpr std::string_view kNtPathPrefix = "\\??\\";

struct PendingOperation {
    std::string source; // NT path, as stored
    std::string target; // NT path, "!"-prefixed NT path, or empty: delete
};

// The pairs in the order they were recorded. The strings are read by the value's length, not
// up to the first empty string, since a deletion's empty target is itself an empty string.
std::vector<PendingOperation> PendingOperations(const RegistryTree& tree);
// Writes the list back (removes the value when it is empty).
void SetPendingOperations(RegistryTree& tree, const std::vector<PendingOperation>& operations);

// "\??\C:\a" -> "C:\a"; other text stays as it is.
std::string_view WithoutNtPrefix(std::string_view path);

} // namespace platform
