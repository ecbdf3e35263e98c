#include "platform/kernel/program_process.h"

#include <cstdio>
#include <cstdlib>

#include "platform/machine/boot.h"
#include "platform/machine/machine.h"

namespace platform {
namespace {

ProgramExitHandler& ExitHandler() {
    static ProgramExitHandler handler;
    return handler;
}

void Warn(const std::string& what, const std::string& why) {
    std::fprintf(stderr, "scrubwell: %s: %s\n", what.c_str(), why.c_str());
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
    if (const win::DWORD stale = ProgramProcessId()) (void)machine->EndProcess(stale);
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
