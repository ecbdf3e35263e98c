/*
 * Loads the one machine named and runs BootMachine on it, printing each line of the boot report. A
 * failed load or boot returns its error and prints nothing.
 */
#include "platform/machine/boot.h"
#include "tools/scrubwell-machine/command.h"

namespace tools {

Result<void> RunBoot(Args args, std::ostream& out) {
    if (args.size() != 1) return UsageError(FindCommandOrDie("boot"));
    auto machine = LoadMachine(args[0]);
    if (!machine) return platform::Fail(machine.error());
    auto report = platform::BootMachine(**machine);
    if (!report) return platform::Fail(report.error());
    for (const std::string& line : report->lines) out << line << "\n";
    return {};
}

} // namespace tools
