/*
 * Runs one scrubwell-machine command line by looking up its first word in kCommands and handing
 * the remaining words to that entry's run function. A returned failure is printed to `err` after
 * the program's name, and the exit status becomes 2. The same table also produces the usage text,
 * through CommandList and PrintUsage, so what the listing shows and what dispatch accepts come
 * from one place. UsageError and LoadMachine give the Run functions shared ways to word their
 * failures.
 */
#include "tools/scrubwell-machine/machine_tool.h"

#include <cstring>
#include <cstdlib>
#include <iostream>

#include "tools/scrubwell-machine/command.h"

namespace tools {
namespace {

constexpr const char* kProgram = "scrubwell-machine";

// The order here is the order of the usage listing. Lookup returns the first exact match, so a
// repeated name would hide the later entry.
const Command kCommands[] = {
    {"new", "DIR [--family 9x|nt4|nt5|nt6|other|undetermined]",
     "makes a fresh Windows installation (default nt5) in the new folder DIR", RunNew},
    {"demo", "DIR [--family nt5|9x]", "builds the infected demo machine (default nt5) in the new folder DIR", RunDemo},
    {"drive", "DIR LETTER fixed|removable|cdrom|remote|ramdisk|none [HOSTFOLDER]",
     "adds, changes or (none) removes a drive; its files are in HOSTFOLDER or DIR/drives/LETTER", RunDrive},
    {"put", "DIR WINPATH HOSTFILE", "copies a host file into the machine, making its folders", RunPut},
    {"attrib", "DIR WINPATH [+r|-r] [+h|-h] [+s|-s] [+a|-a]",
     "changes a file's attributes and shows them", RunAttrib},
    {"reg-import", "DIR FILE", "merges a registry file (either edition) into the machine's registry",
     RunRegImport},
    {"process", "DIR add WINPATH [--pid N] [--protected] [--unkillable] [--lock WINPATH]... [--module WINPATH]... "
                "[--service NAME] | DIR remove PID",
     "starts a process of an existing file (holding the files named), or ends one", RunProcess},
    {"service", "DIR add NAME [--stops now|after:N|never] [--pid N]",
     "installs a service (its keys in both control sets), run by process N", RunService},
    {"privilege", "DIR SeDebugPrivilege|SeShutdownPrivilege on|off", "gives or takes the program's privilege",
     RunPrivilege},
    {"attach", "DIR ROOT [--user NAME]",
     "makes machine DIR for the Windows installation at rest whose C: drive is host folder ROOT; "
     "its registry is the installation's own hive files", RunAttach},
    {"boot", "DIR", "restarts the machine at rest: pending file operations, wininit.ini, services, Run keys", RunBoot},
    {"show", "DIR", "shows the profile, the drives, processes, services, pending file operations and the registry",
     RunShow},
    {"leftovers", "DIR", "lists trojan files on the fixed drives, processes running one and autostart values for one",
     RunLeftovers},
    {"quarantine", "DIR list | DIR restore ID... | DIR purge",
     "lists the files the machine kept before deleting them, puts items back (never over a file), or empties it",
     RunQuarantine},
};

void PrintUsage(std::ostream& out) { out << "usage:\n" << CommandList(); }

} // namespace

// Each command takes two lines: `  scrubwell-machine put DIR WINPATH HOSTFILE`, then its summary
// indented by six spaces.
std::string CommandList() {
    std::string list;
    for (const Command& c : kCommands)
        list += std::string("  ") + kProgram + " " + c.name + " " + c.arguments + "\n      " + c.summary + "\n";
    return list;
}

platform::Error UsageError(const Command& command) {
    // The message is the single usage line of this one command, e.g. `usage: scrubwell-machine
    // boot DIR`, and it is returned as a failure like any other.
    return platform::Fail(std::string("usage: ") + kProgram + " " + command.name + " " + command.arguments);
}

// A name missing from the table is treated as a program error rather than bad input: the message
// goes to std::cerr and abort ends the process, so this never returns without a command.
const Command& FindCommandOrDie(const char* name) {
    for (const Command& c : kCommands) {
        if (std::strcmp(c.name, name) == 0) return c;
    }
    std::cerr << kProgram << ": no command " << name << "\n";
    std::abort();
}

Result<std::unique_ptr<platform::Machine>> LoadMachine(const std::string& folder) {
    auto machine = platform::Machine::Load(folder);
    // The folder is prefixed only when the loader's own message does not already start with it,
    // which avoids `DIR: DIR: ...`. A successful load passes through unchanged.
    if (!machine && !machine.error().starts_with(folder)) return platform::Fail(folder + ": " + machine.error());
    return machine;
}

int RunMachineTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // With no words at all, the usage goes to `err` and the status is 2. An explicit help request
    // instead prints it to `out` and returns 0.
    if (args.empty()) {
        PrintUsage(err);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "help") {
        PrintUsage(out);
        return 0;
    }
    for (const Command& c : kCommands) {
        if (args[0] != c.name) continue;
        // subspan(1) drops the command's name, so each run function sees only its own arguments.
        // The span refers to `args`, which outlives the call.
        const Result<void> done = c.run(Args(args).subspan(1), out);
        if (done) return 0;
        err << kProgram << ": " << done.error() << "\n";
        return 2;
    }
    // Only reached when no table entry matched the first word.
    err << kProgram << ": unknown command \"" << args[0] << "\"\n";
    PrintUsage(err);
    return 2;
}

} // namespace tools
