// The machine's processes and services: starting a process with the files it holds, ending
// it with everything it held.
#include <algorithm>

#include "platform/machine/machine_state.h"

namespace platform {
namespace {

// Windows gives process ids in steps of four; a new process takes the step after the
// highest id in use, so an id is not given again while the machine runs.
win::DWORD NextProcessId(const std::vector<MachineProcess>& processes) {
    win::DWORD highest = 0x100;
    for (const MachineProcess& p : processes) highest = std::max(highest, p.id);
    return (highest & ~3u) + 4;
}

} // namespace

const std::vector<MachineProcess>& Machine::processes() const { return state_->config.processes; }
const std::vector<MachineService>& Machine::services() const { return state_->config.services; }
ProgramRun& Machine::run() { return state_->run; }

const MachineProcess* Machine::FindProcess(win::DWORD id) const {
    for (const MachineProcess& p : processes()) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

const MachineService* Machine::FindService(std::string_view name) const {
    for (const MachineService& s : services()) {
        if (EqualsNoCase(s.name, name)) return &s;
    }
    return nullptr;
}

Result<win::DWORD> Machine::StartProcess(MachineProcess process, std::vector<FileLock> files) {
    if (process.id == 0) process.id = NextProcessId(processes());
    if (FindProcess(process.id)) return Fail("process " + std::to_string(process.id) + " is already running");
    const ResolvedPath image = Resolve(process.image);
    if (image.exists && !image.isDirectory) process.image = image.win;
    files.insert(files.begin(), FileLock{process.image, LockKind::Read, process.id});
    for (FileLock& lock : files) {
        lock.process = process.id;
        const ResolvedPath r = Resolve(lock.path);
        if (r.exists) lock.path = r.win;
    }
    SW_TRY(Update([&](MachineConfig& c) {
        c.processes.push_back(process);
        c.locks.insert(c.locks.end(), files.begin(), files.end());
    }));
    return process.id;
}

Result<void> Machine::EndProcess(win::DWORD id) {
    const MachineProcess* process = FindProcess(id);
    if (!process) return Fail("no process " + std::to_string(id));
    const std::string service = process->service;
    return Update([&](MachineConfig& c) {
        std::erase_if(c.processes, [&](const MachineProcess& p) { return p.id == id; });
        std::erase_if(c.locks, [&](const FileLock& l) { return l.process == id; });
        for (MachineService& s : c.services) {
            if (service.empty() || !EqualsNoCase(s.name, service)) continue;
            s.state = ServiceState::Stopped;
            s.pendingAnswers = 0;
        }
    });
}

} // namespace platform
