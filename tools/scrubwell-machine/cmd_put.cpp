/*
 * Copies a host file, the third argument, onto the machine at the Windows path given second. The
 * host file is read whole first, and a read failure names the host path.
 */
#include "platform/support/host_file.h"
#include "tools/scrubwell-machine/command.h"

namespace tools {

Result<void> RunPut(Args args, std::ostream&) {
    if (args.size() != 3) return UsageError(FindCommandOrDie("put"));
    auto machine = LoadMachine(args[0]);
    if (!machine) return platform::Fail(machine.error());
    auto bytes = platform::ReadHostFile(args[2]);
    if (!bytes) return platform::Fail(args[2] + ": " + bytes.error());
    return (*machine)->PutFile(args[1], *bytes);
}

} // namespace tools
