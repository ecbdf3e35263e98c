// A service as an installation makes one: an entry of the service control manager and its
// keys in both stored control sets (ImagePath, Start: automatic, Type: own process), so that
// deleting the keys takes it away at the next start.
#pragma once

#include "platform/machine/machine.h"

namespace platform {

inline constexpr std::string_view kServiceKeyPrefixes[] = {"SYSTEM\\ControlSet001\\Services\\",
                                                           "SYSTEM\\ControlSet002\\Services\\"};

// `process` (0: none) runs the service; its image becomes the ImagePath. Refused for a name
// the machine has already or a process that does not run.
Result<void> InstallService(Machine& machine, MachineService service, win::DWORD process = 0);

} // namespace platform
