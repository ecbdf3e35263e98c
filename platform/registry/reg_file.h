// The registry editor's text format, both of its editions:
//   "REGEDIT4"                               single-byte text
//   "Windows Registry Editor Version 5.00"   UTF-16LE with a byte-order mark
// with "string", dword:, hex:, hex(N):, line continuations, escapes, [-KEY] and "name"=-.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/registry/tree.h"
#include "platform/support/result.h"

namespace platform {

enum class RegFormat { Regedit4, Regedit5 };

// Merges a file into the tree as the registry editor imports one. A malformed file is refused
// with a message that names its line ("line 12: ..."), and the tree is then left unchanged.
Result<void> ImportRegFile(RegistryTree& tree, std::span<const std::uint8_t> bytes);

// The whole tree as a file of the given edition (the bytes to write to disk).
std::string ExportRegFile(const RegistryTree& tree, RegFormat format);

} // namespace platform
