// The hive files of machine.json ("hives": key -> Windows path of the file) and the mark of
// an attached installation ("attached"): reading, writing and checking them.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/machine/machine_config.h"
#include "platform/support/result.h"

namespace platform {

// Reads "hives" and "attached" (each optional) from the root object.
Result<void> ReadHiveSettings(const nlohmann::ordered_json& root, MachineConfig& config);
void WriteHiveSettings(const MachineConfig& config, nlohmann::ordered_json& root);

// Each key one that a hive can hold, named once; each file a full path on a drive.
Result<void> ValidateHiveSettings(const MachineConfig& config);
// Each file exists on the host.
Result<void> ValidateHivesOnHost(const MachineConfig& config);

// The field that names a hive in messages: hives["HKEY_CURRENT_USER"].
std::string HiveField(const std::string& key);

} // namespace platform
