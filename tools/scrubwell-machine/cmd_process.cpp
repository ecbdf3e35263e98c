/*
 * Starts and ends simulated processes and installs services on a machine. "process add" checks the
 * image, reads its options and starts the process with its file locks. A named service the machine
 * lacks is installed only after the process has an id. "process remove" ends one process by id.
 * "service add" parses its options before loading the machine, installs the service, optionally
 * for a process id, and prints the state read back.
 */
#include <charconv>

#include "platform/machine/service_install.h"
#include "tools/scrubwell-machine/command.h"

namespace tools {
namespace {

// The whole text must be a decimal DWORD. Trailing characters, a sign, overflow and 0 are all
// refused, so "12a" and "0" both fail.
Result<win::DWORD> ProcessId(const std::string& text) {
    win::DWORD id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size() || id == 0) {
        return platform::Fail("\"" + text + "\" is not a process id (a number above 0)");
    }
    return id;
}

Result<void> Add(platform::Machine& m, Args args, std::ostream& out) {
    const Command& self = FindCommandOrDie("process");
    platform::MachineProcess process;
    process.image = args[0];
    const platform::ResolvedPath image = m.Resolve(process.image);
    // The image must name an existing file; a folder is refused like a missing path.
    if (!image.exists || image.isDirectory) return platform::Fail(process.image + ": no such file on the machine");
    std::vector<platform::FileLock> files;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Value-taking options only match when a value follows, so a trailing --pid or --lock
        // falls through to the usage error.
        const bool hasValue = i + 1 < args.size();
        if (option == "--protected") {
            process.protectedProcess = true;
        } else if (option == "--unkillable") {
            process.unkillable = true;
        } else if ((option == "--lock" || option == "--module") && hasValue) {
            // --lock takes an exclusive lock and --module a read lock on the path that follows.
            // The third field, the lock's process, is left 0 here.
            const auto kind = option == "--lock" ? platform::LockKind::Exclusive : platform::LockKind::Read;
            files.push_back({args[++i], kind, 0});
        } else if (option == "--pid" && hasValue) {
            auto id = ProcessId(args[++i]);
            if (!id) return platform::Fail(id.error());
            process.id = *id;
        } else if (option == "--service" && hasValue) {
            process.service = args[++i];
        } else {
            return UsageError(self);
        }
    }
    // A service named here that the machine does not have yet is installed for the process.
    const std::string service = process.service;
    // A service the machine lacks is cleared from the process before StartProcess sees it. It is
    // then installed against the new id, so the install can name the started process.
    const bool newService = !service.empty() && !m.FindService(service);
    if (newService) process.service.clear();
    auto id = m.StartProcess(process, files);
    if (!id) return platform::Fail(id.error());
    if (newService) SW_TRY(platform::InstallService(m, platform::MachineService{service}, *id));
    out << "started " << *id << " " << m.FindProcess(*id)->image << "\n";
    return {};
}

} // namespace

Result<void> RunProcess(Args args, std::ostream& out) {
    const Command& self = FindCommandOrDie("process");
    if (args.size() < 3) return UsageError(self);
    auto machine = LoadMachine(args[0]);
    if (!machine) return platform::Fail(machine.error());
    if (args[1] == "add") return Add(**machine, args.subspan(2), out);
    // Anything other than add must be exactly "remove" with one id.
    if (args[1] != "remove" || args.size() != 3) return UsageError(self);
    auto id = ProcessId(args[2]);
    if (!id) return platform::Fail(id.error());
    const platform::MachineProcess* process = (*machine)->FindProcess(*id);
    if (!process) return platform::Fail("no process " + args[2] + " runs on the machine");
    // The image is copied out before EndProcess, so the message does not read the process entry
    // after it has been ended.
    const std::string image = process->image;
    SW_TRY((*machine)->EndProcess(*id));
    out << "ended " << *id << " " << image << "\n";
    return {};
}

Result<void> RunService(Args args, std::ostream& out) {
    const Command& self = FindCommandOrDie("service");
    if (args.size() < 3 || args[1] != "add") return UsageError(self);
    platform::MachineService service;
    service.name = args[2];
    // Stays 0 when no --pid is given.
    win::DWORD process = 0;
    for (std::size_t i = 3; i < args.size(); ++i) {
        if (args[i] == "--stops" && i + 1 < args.size()) {
            if (!platform::ParseStops(args[++i], service)) {
                return platform::Fail("\"" + args[i] + "\" is not a way to stop (now, after:N or never)");
            }
        } else if (args[i] == "--pid" && i + 1 < args.size()) {
            auto id = ProcessId(args[++i]);
            if (!id) return platform::Fail(id.error());
            process = *id;
        } else {
            return UsageError(self);
        }
    }
    auto machine = LoadMachine(args[0]);
    if (!machine) return platform::Fail(machine.error());
    SW_TRY(platform::InstallService(**machine, service, process));
    // Read back after the install so the printed state and stop rule are the machine's own.
    const platform::MachineService* made = (*machine)->FindService(service.name);
    out << "service " << made->name << " " << platform::ServiceStateName(made->state) << ", stops "
        << platform::StopsText(*made) << "\n";
    return {};
}

} // namespace tools
