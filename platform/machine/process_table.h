// The processes and services of a machine, as machine.json keeps them. A process's files
// (its image, its loaded modules, the files it holds exclusively) are locks of the machine
// that carry its id, so the file rules of the kernel need to know nothing of processes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win_types.h"

namespace platform {

struct MachineProcess {
    win::DWORD id = 0;
    std::string image;       // full Windows path of its executable
    bool protectedProcess = false; // opens only for a program with the debug privilege enabled
    bool unkillable = false;       // TerminateProcess is refused
    std::string service;           // the service it runs; empty: none
    bool program = false;          // the running program itself
};

// How a service answers the stop control: at once, after some answers of STOP_PENDING to
// status queries, or never (it stays STOP_PENDING, as a hung service does).
enum class ServiceStops { Now, After, Never };
enum class ServiceState { Running, StopPending, Stopped };

struct MachineService {
    std::string name;
    ServiceStops stops = ServiceStops::Now;
    int stopAfter = 0; // ServiceStops::After: how many queries still answer STOP_PENDING
    ServiceState state = ServiceState::Running;
    int pendingAnswers = 0; // while StopPending: the queries left before it has stopped
};

// "now", "after:N", "never"
std::string StopsText(const MachineService& service);
// Sets stops and stopAfter from the text; false when it is none of the forms.
bool ParseStops(std::string_view text, MachineService& service);
// "running", "stop-pending", "stopped"
const char* ServiceStateName(ServiceState state);
std::optional<ServiceState> ParseServiceState(std::string_view name);

// "C:\dir\abc.exe" -> "abc.exe"
std::string_view ImageBaseName(std::string_view image);

} // namespace platform
