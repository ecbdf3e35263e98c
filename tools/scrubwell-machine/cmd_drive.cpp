/*
 * Adds, replaces or removes one drive letter on a machine. The arguments are the machine folder, a
 * letter, a drive type or none, and, with a type, an optional host folder. Without a host folder,
 * drives/<letter> under the machine folder is created and used. The list is rewritten through
 * Update so that at most one entry exists per letter, sorted by letter.
 */
#include <algorithm>

#include "tools/scrubwell-machine/command.h"

namespace tools {

Result<void> RunDrive(Args args, std::ostream&) {
    const Command& self = FindCommandOrDie("drive");
    if (args.size() != 3 && args.size() != 4) return UsageError(self);
    const std::string& letterText = args[1];
    const char letter = letterText.empty() ? '\0' : platform::AsciiUpper(letterText[0]);
    // Accepts "c" or "c:" in either case and nothing longer. The letter is upper-cased first, so
    // one A to Z range check covers both cases.
    const bool oneLetter = (letterText.size() == 1 || letterText == std::string(1, letterText[0]) + ":") &&
                           letter >= 'A' && letter <= 'Z';
    if (!oneLetter) return platform::Fail("\"" + letterText + "\" is not a drive letter (A to Z)");
    const bool remove = args[2] == "none";
    const auto type = platform::ParseDriveType(args[2]);
    if (!remove && !type) {
        return platform::Fail("unknown drive type \"" + args[2] + "\" (fixed, removable, cdrom, remote, ramdisk or none)");
    }
    // A drive set to none takes no folder, so a fourth argument with none is a usage error.
    if (remove && args.size() == 4) return UsageError(self);

    auto machine = LoadMachine(args[0]);
    if (!machine) return platform::Fail(machine.error());
    std::filesystem::path folder;
    if (!remove) {
        std::error_code ec;
        // A folder given on the command line is made absolute but not created. Only the default
        // folder under the machine is created.
        folder = args.size() == 4 ? std::filesystem::absolute(args[3], ec)
                                  : (*machine)->folder() / "drives" / std::string(1, letter);
        if (args.size() == 3) std::filesystem::create_directories(folder, ec);
        if (ec) return platform::Fail(folder.string() + ": " + ec.message());
    }
    return (*machine)->Update([&](platform::MachineConfig& c) {
        // Dropping any old entry for the letter first makes re-adding that letter replace the
        // entry rather than duplicate it.
        std::erase_if(c.drives, [&](const platform::Drive& d) { return d.letter == letter; });
        if (!remove) c.drives.push_back({letter, *type, folder.lexically_normal()});
        std::sort(c.drives.begin(), c.drives.end(),
                  [](const platform::Drive& a, const platform::Drive& b) { return a.letter < b.letter; });
    });
}

} // namespace tools
