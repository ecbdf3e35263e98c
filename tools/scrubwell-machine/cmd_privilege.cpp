/*
 * Grants or withdraws SeDebugPrivilege or SeShutdownPrivilege on a machine. The arguments are the
 * machine folder, the name, and on or off. Any other name or state is a usage error, caught before
 * the machine is loaded.
 */
#include <algorithm>

#include "tools/scrubwell-machine/command.h"

namespace tools {

Result<void> RunPrivilege(Args args, std::ostream& out) {
    const Command& self = FindCommandOrDie("privilege");
    if (args.size() != 3 || (args[2] != "on" && args[2] != "off")) return UsageError(self);
    const std::string& name = args[1];
    if (name != "SeDebugPrivilege" && name != "SeShutdownPrivilege") return UsageError(self);
    auto machine = LoadMachine(args[0]);
    if (!machine) return platform::Fail(machine.error());
    const bool on = args[2] == "on";
    SW_TRY((*machine)->Update([&](platform::MachineConfig& c) {
        // Erasing every copy before adding keeps the name in the list at most once, so turning it
        // on twice still leaves one entry.
        std::erase(c.privileges, name);
        if (on) c.privileges.push_back(name);
    }));
    out << name << (on ? " held\n" : " not held\n");
    return {};
}

} // namespace tools
