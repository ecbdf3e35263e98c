// The processes, services and program token setting of machine.json: reading, writing and
// the checks of how they fit together.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/machine/machine_config.h"
#include "platform/support/result.h"

namespace platform {

// Reads "processes", "services" and "tokenDenied" (each optional) from the root object.
Result<void> ReadProcessSections(const nlohmann::ordered_json& root, MachineConfig& config);
void WriteProcessSections(const MachineConfig& config, nlohmann::ordered_json& root);

// Process ids unique and not 0, images full paths on drives of the machine, at most one
// program process, service names unique and single key names, every process's service in
// the table, a pending count only on a service that is stopping.
Result<void> ValidateProcessTable(const MachineConfig& config);

} // namespace platform
