// A restart of the machine, as Windows carries one out: every process stops; the file
// operations left for the next start are done (the NT family's pending operations, the 9x
// family's wininit.ini [rename] section, which is then retired to wininit.bak); services start
// again; and so does every program that the machine-wide Run and RunServices keys name, when
// its file exists, so that a cleaning that left an autostart entry behind shows afterwards.
#pragma once

#include <string>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/support/result.h"

namespace platform {

// One line for each thing the start did, in order ("deleted C:\x.exe", "started 264 ...").
struct BootReport {
    std::vector<std::string> lines;
};

Result<BootReport> BootMachine(Machine& machine);

// Every process ends (their locks go with them) and every service is stopped: the machine at
// rest after a shutdown.
Result<void> StopAllProcesses(Machine& machine, BootReport* report = nullptr);

} // namespace platform
