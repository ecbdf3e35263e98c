// machine.json to settings and back. Every fault is reported in one message that names the
// file and the field ("machine.json: drives[1].type: unknown drive type \"floppy\" ...")
// or, for broken JSON, the line and column.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/machine/machine_config.h"
#include "platform/support/result.h"

namespace platform {

inline constexpr const char* kMachineFile = "machine.json";
inline constexpr const char* kRegistryFile = "registry.reg";
// The originals of the hive files, kept before their first change.
inline constexpr const char* kBackupFolder = "backups";

// Reads the text and checks each field on its own and against the others (directories on
// drives of the machine, unique drive letters, ...). Relative drive folders are taken
// below `folder`. Does not look at the host.
Result<MachineConfig> ParseMachineJson(std::string_view text, const std::filesystem::path& folder);

// The settings as machine.json text; drive folders inside `folder` are written relative.
std::string WriteMachineJson(const MachineConfig& config, const std::filesystem::path& folder);

// The checks of ParseMachineJson that do not concern the JSON syntax (for settings edited
// in memory).
Result<void> ValidateConfig(const MachineConfig& config);

// The checks that need the host: every drive folder exists, and so do the Windows and
// system directories.
Result<void> ValidateOnHost(const MachineConfig& config);

} // namespace platform
