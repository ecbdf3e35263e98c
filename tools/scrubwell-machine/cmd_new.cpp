/*
 * Creates a fresh machine in the given folder through MachineBuilder, nt5 unless --family names
 * another. Argument handling matches the demo command, though the error message here lists six
 * family names.
 */
#include "platform/machine/builder.h"
#include "tools/scrubwell-machine/command.h"

namespace tools {

Result<void> RunNew(Args args, std::ostream&) {
    const Command& self = FindCommandOrDie("new");
    platform::Family family = platform::Family::Nt5;
    if (args.size() == 3 && args[1] == "--family") {
        const auto parsed = platform::ParseFamily(args[2]);
        if (!parsed) return platform::Fail("unknown family \"" + args[2] + "\" (9x, nt4, nt5, nt6, other or undetermined)");
        family = *parsed;
    } else if (args.size() != 1) {
        return UsageError(self);
    }
    return platform::MachineBuilder().Family(family).WriteTo(args[0]);
}

} // namespace tools
