/*
 * Writes the demo machine into the given folder and reports where. It uses the nt5 family unless
 * --family names another. Only "<folder>" and "<folder> --family <name>" are accepted, and the
 * family is checked before anything is written.
 */
#include "demo/demo_machine.h"
#include "tools/scrubwell-machine/command.h"

namespace tools {

Result<void> RunDemo(Args args, std::ostream& out) {
    const Command& self = FindCommandOrDie("demo");
    platform::Family family = platform::Family::Nt5;
    if (args.size() == 3 && args[1] == "--family") {
        const auto parsed = platform::ParseFamily(args[2]);
        if (!parsed) return platform::Fail("unknown family \"" + args[2] + "\" (9x or nt5)");
        family = *parsed;
    } else if (args.size() != 1) {
        return UsageError(self);
    }
    SW_TRY(demo::WriteDemoMachine(args[0], family));
    out << "demo machine (" << platform::FamilyName(family) << ") in " << args[0] << "\n";
    return {};
}

} // namespace tools
