/*
 * Shows or changes the read-only, hidden, system and archive bits of one file or folder on a
 * machine. The arguments are the machine folder, a Windows path, then any number of changes such
 * as +x or -x. The changes are applied in order to a working copy and written back once. The bits
 * are then read back from the machine and printed with the path.
 */
#include "platform/kernel/win_files.h"
#include "platform/machine/attribute_names.h"
#include "tools/scrubwell-machine/command.h"

namespace tools {

Result<void> RunAttrib(Args args, std::ostream& out) {
    const Command& self = FindCommandOrDie("attrib");
    if (args.size() < 2) return UsageError(self);
    auto machine = LoadMachine(args[0]);
    if (!machine) return platform::Fail(machine.error());
    const platform::ResolvedPath path = (*machine)->Resolve(args[1]);
    if (!path.exists) return platform::Fail(args[1] + ": no such file or folder on the machine");

    // The directory bit is cleared from the working copy, so it is never handed to SetAttributes,
    // even when the path is a folder.
    win::DWORD attributes = (*machine)->AttributesOf(path) & ~win::FILE_ATTRIBUTE_DIRECTORY;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& change = args[i];
        win::DWORD bit = 0;
        if (change.size() == 2) {
            switch (platform::AsciiLower(change[1])) {
            case 'r': bit = win::FILE_ATTRIBUTE_READONLY; break;
            case 'h': bit = win::FILE_ATTRIBUTE_HIDDEN; break;
            case 's': bit = win::FILE_ATTRIBUTE_SYSTEM; break;
            case 'a': bit = win::FILE_ATTRIBUTE_ARCHIVE; break;
            default: break;
            }
        }
        // A change must be exactly a sign followed by r, h, s or a, in either case. So "+x", "r"
        // and "++" all fail, and a failure here returns before anything is written.
        if (!bit || (change[0] != '+' && change[0] != '-')) {
            return platform::Fail("\"" + change + "\" is not an attribute change (+r, -h, ...)");
        }
        // Adding a bit also drops the normal bit. For example, normal (0x80) followed by +h gives
        // hidden (0x2) alone.
        attributes = change[0] == '+' ? ((attributes & ~win::FILE_ATTRIBUTE_NORMAL) | bit) : (attributes & ~bit);
    }
    // With no changes nothing is written, but the listing below still reads the attributes fresh.
    if (args.size() > 2) SW_TRY((*machine)->SetAttributes(path, attributes));

    std::string names;
    for (const std::string& name : platform::AttributeNames((*machine)->AttributesOf(path))) names += name + " ";
    out << (names.empty() ? "- " : names) << " " << path.win << "\n";
    return {};
}

} // namespace tools
