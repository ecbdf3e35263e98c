/*
 * Reads a .reg file from the host, imports it into the loaded machine's registry, and saves the
 * registry only if the import succeeded.
 */
#include "platform/registry/reg_file.h"
#include "platform/support/host_file.h"
#include "tools/scrubwell-machine/command.h"

namespace tools {

Result<void> RunRegImport(Args args, std::ostream&) {
    if (args.size() != 2) return UsageError(FindCommandOrDie("reg-import"));
    auto machine = LoadMachine(args[0]);
    if (!machine) return platform::Fail(machine.error());
    auto bytes = platform::ReadHostFile(args[1]);
    if (!bytes) return platform::Fail(args[1] + ": " + bytes.error());
    // The host bytes are viewed as raw octets for ImportRegFile, without copying or decoding.
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    const Result<void> imported = platform::ImportRegFile((*machine)->registry(), std::span(data, bytes->size()));
    // A refused file has left the tree as it was.
    if (!imported) return platform::Fail(args[1] + ": " + imported.error());
    // Reached only after a successful import, so a refused file never changes the saved registry
    // either.
    return (*machine)->SaveRegistry();
}

} // namespace tools
