#include "platform/machine/boot.h"

#include "platform/machine/boot_steps.h"

namespace platform {
namespace {

// The families laid out as NT keep their start-up operations in the registry; 9x (and the
// other platform, laid out as 9x) in wininit.ini.
bool KeepsPendingOperations(Family family) { return IsNtFamily(family) || family == Family::Undetermined; }

} // namespace

Result<void> StopAllProcesses(Machine& machine, BootReport* report) {
    if (report) {
        for (const MachineProcess& p : machine.processes()) {
            report->lines.push_back("stopped " + std::to_string(p.id) + " " + p.image);
        }
    }
    return machine.Update([](MachineConfig& c) {
        c.processes.clear();
        // Locks held from outside the machine (process 0) outlive its restart.
        std::erase_if(c.locks, [](const FileLock& l) { return l.process != 0; });
        for (MachineService& s : c.services) {
            s.state = ServiceState::Stopped;
            s.pendingAnswers = 0;
        }
    });
}

Result<BootReport> BootMachine(Machine& machine) {
    if (machine.config().attached) {
        return Fail(machine.folder().string() +
                    ": an attached Windows installation is not restarted here: its next start is "
                    "Windows' own, which carries out what is pending");
    }
    BootReport report;
    machine.run() = ProgramRun{};
    SW_TRY(StopAllProcesses(machine, &report));
    if (KeepsPendingOperations(machine.profile().family)) {
        SW_TRY(boot::CarryOutPendingOperations(machine, report));
    } else {
        SW_TRY(boot::CarryOutWininit(machine, report));
    }
    SW_TRY(boot::StartServices(machine, report));
    SW_TRY(boot::StartAutostartPrograms(machine, report));
    return report;
}

} // namespace platform
