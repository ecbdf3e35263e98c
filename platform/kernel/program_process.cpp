#include "platform/kernel/program_process.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/machine/boot.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_json.h"
#include "platform/support/host_file.h"
#include "platform/support/text.h"

namespace platform {
namespace {

ProgramExitHandler& ExitHandler() {
    static ProgramExitHandler handler;
    return handler;
}

void Warn(const std::string& what, const std::string& why) {
    std::fprintf(stderr, "scrubwell: %s: %s\n", what.c_str(), why.c_str());
}

// A run killed between writing a machine file's new copy and putting it in place (also in the
// restart at its end, after its process had left the table) left the copy behind; the file
// itself is whole, in the state before or after that change, and the copy is rubbish.
void RemoveUnfinishedCopies(const Machine& machine) {
    for (const char* file : {kMachineFile, kRegistryFile}) {
        const std::filesystem::path temp = AtomicWriteTempPath(machine.folder() / file);
        std::error_code ec;
        if (std::filesystem::remove(temp, ec)) {
            std::fprintf(stderr,
                         "scrubwell: removed %s, a new copy of %s that a run cut short had not finished; "
                         "%s itself is whole\n",
                         temp.filename().c_str(), file, file);
        }
    }
}

// A run of the program that did not end (its host process was killed) left its process in
// the table, and perhaps services it had asked to stop still stop-pending. On Windows the
// program's end would not have held those up: a service that stops by itself has stopped by
// now, so it is stopped here and its processes end; one that never stops stays as it is.
// Each step is said, so that the run that takes over does not start in silence.
void TakeOverUnfinishedRun(Machine& machine, win::DWORD stale) {
    std::fprintf(stderr,
                 "scrubwell: the last run of the program on this machine did not end (its process %u "
                 "is still listed); this run takes over\n",
                 static_cast<unsigned>(stale));
    std::vector<std::string> stopping;
    for (const MachineService& s : machine.services()) {
        if (s.state == ServiceState::StopPending && s.stops != ServiceStops::Never) stopping.push_back(s.name);
    }
    for (const std::string& name : stopping) {
        std::vector<win::DWORD> ids;
        for (const MachineProcess& p : machine.processes()) {
            if (EqualsNoCase(p.service, name)) ids.push_back(p.id);
        }
        Result<void> done;
        for (const win::DWORD id : ids) {
            if (done) done = machine.EndProcess(id);
        }
        if (done) {
            done = machine.Update([&](MachineConfig& c) {
                for (MachineService& s : c.services) {
                    if (EqualsNoCase(s.name, name)) {
                        s.state = ServiceState::Stopped;
                        s.pendingAnswers = 0;
                    }
                }
            });
        }
        if (done) {
            std::fprintf(stderr, "scrubwell: service %s, left stopping by that run, has stopped\n", name.c_str());
        } else {
            Warn("cannot finish stopping service " + name, done.error());
        }
    }
}

} // namespace

win::DWORD ProgramProcessId() {
    Machine* machine = CurrentMachineOrNull();
    if (!machine) return 0;
    for (const MachineProcess& p : machine->processes()) {
        if (p.program) return p.id;
    }
    return 0;
}

win::DWORD BeginProgramProcess(const std::string& image) {
    Machine* machine = CurrentMachineOrNull();
    if (!machine) return 0;
    static const bool finishAtExit = [] {
        // Registered after the current machine's slot was made (above), so it runs before
        // that slot is destroyed.
        std::atexit([] { FinishProgram(); });
        return true;
    }();
    (void)finishAtExit;
    RemoveUnfinishedCopies(*machine);
    if (const win::DWORD stale = ProgramProcessId()) {
        TakeOverUnfinishedRun(*machine, stale);
        if (auto ended = machine->EndProcess(stale); !ended) Warn("cannot end the unfinished run's process", ended.error());
    }
    MachineProcess process;
    process.image = image;
    process.program = true;
    auto id = machine->StartProcess(process);
    if (!id) {
        Warn("cannot start the program's process", id.error());
        return 0;
    }
    return *id;
}

void FinishProgram() {
    Machine* machine = CurrentMachineOrNull();
    if (!machine) return;
    if (const win::DWORD id = ProgramProcessId()) {
        if (auto ended = machine->EndProcess(id); !ended) Warn("cannot end the program's process", ended.error());
    }
    const auto request = machine->run().exitRequest;
    machine->run().exitRequest.reset();
    if (!request) return;
    Result<void> done;
    switch (*request) {
    case SystemExit::Logoff:
        return;
    case SystemExit::Shutdown:
        done = StopAllProcesses(*machine);
        break;
    case SystemExit::Restart: {
        // An attached installation restarts only when Windows itself starts from it.
        if (machine->config().attached) return;
        auto booted = BootMachine(*machine);
        if (!booted) done = Fail(booted.error());
        break;
    }
    }
    if (!done) Warn("the machine did not restart cleanly", done.error());
}

void SetProgramExitHandler(ProgramExitHandler handler) { ExitHandler() = std::move(handler); }

void EndProgram(int exitCode) {
    FinishProgram();
    if (ExitHandler()) ExitHandler()(exitCode);
    std::exit(exitCode);
}

} // namespace platform
