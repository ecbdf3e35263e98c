// ControlService and QueryServiceStatus: a service stops as its machine says.
#include "platform/kernel/call_support.h"
#include "platform/kernel/win_errors.h"
#include "platform/services/service_objects.h"

namespace platform {
namespace {

// The return after the switch covers values outside the three states.
win::DWORD StateCode(ServiceState state) {
    switch (state) {
    case ServiceState::Running: return win::SERVICE_RUNNING;
    case ServiceState::StopPending: return win::SERVICE_STOP_PENDING;
    case ServiceState::Stopped: return win::SERVICE_STOPPED;
    }
    return win::SERVICE_STOPPED;
}

// Zeroes the whole structure first, so the exit codes and checkpoint are 0. Stop is accepted only
// while running, and a wait hint of 1000 is given only while stopping.
void Report(const MachineService& service, win::SERVICE_STATUS* status) {
    *status = win::SERVICE_STATUS{};
    status->dwServiceType = win::SERVICE_WIN32_OWN_PROCESS;
    status->dwCurrentState = StateCode(service.state);
    status->dwControlsAccepted = service.state == ServiceState::Running ? win::SERVICE_ACCEPT_STOP : 0;
    if (service.state == ServiceState::StopPending) status->dwWaitHint = 1000;
}

// The service has stopped: its processes end (which frees their files), and it is marked so.
Result<void> Stopped(Machine& machine, const std::string& name) {
    // Process ids are collected first, so the process list is not walked while EndProcess changes
    // it.
    std::vector<win::DWORD> ids;
    for (const MachineProcess& p : machine.processes()) {
        if (EqualsNoCase(p.service, name)) ids.push_back(p.id);
    }
    for (const win::DWORD id : ids) SW_TRY(machine.EndProcess(id));
    // Every service whose name matches without case is marked, and its pending count is cleared.
    return machine.Update([&](MachineConfig& c) {
        for (MachineService& s : c.services) {
            if (!EqualsNoCase(s.name, name)) continue;
            s.state = ServiceState::Stopped;
            s.pendingAnswers = 0;
        }
    });
}

// answers is how many STOP_PENDING replies to status queries are given before the service stops.
Result<void> StopPending(Machine& machine, const std::string& name, int answers) {
    return machine.Update([&](MachineConfig& c) {
        for (MachineService& s : c.services) {
            if (!EqualsNoCase(s.name, name)) continue;
            s.state = ServiceState::StopPending;
            s.pendingAnswers = answers;
        }
    });
}

// The service of a handle with the access it needs, or null with the error set.
const MachineService* ServiceOf(Machine& machine, win::SC_HANDLE handle, win::DWORD access,
                                win::SERVICE_STATUS* status) {
    // Checks run in order: handle type, status pointer, access, service existence. The first
    // failure sets the error.
    const ServiceHandle* h = HandleAs<ServiceHandle>(FromScHandle(handle));
    if (!h) {
        FailCall(win::ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!status) {
        FailCall(win::ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Every requested bit must be held, and an access of 0 always passes.
    if ((h->access & access) != access) {
        FailCall(win::ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const MachineService* service = machine.FindService(h->name);
    if (!service) FailCall(win::ERROR_SERVICE_DOES_NOT_EXIST);
    return service;
}

} // namespace
} // namespace platform

namespace win {

BOOL ControlService(SC_HANDLE hService, DWORD dwControl, LPSERVICE_STATUS lpServiceStatus) {
    using namespace platform;
    Machine* machine = CallMachine();
    if (!machine) return FALSE;
    // Any other control needs no access, so it reaches the ERROR_INVALID_SERVICE_CONTROL answer
    // below.
    const DWORD access = dwControl == SERVICE_CONTROL_STOP ? SERVICE_STOP
                         : dwControl == SERVICE_CONTROL_INTERROGATE ? SERVICE_INTERROGATE
                                                                     : 0;
    const MachineService* service = ServiceOf(*machine, hService, access, lpServiceStatus);
    if (!service) return FALSE;
    // The name is copied because the update below may change the service record; the service is
    // then found again before reporting.
    const std::string name = service->name;
    if (dwControl == SERVICE_CONTROL_INTERROGATE) {
        Report(*service, lpServiceStatus);
        return TRUE;
    }
    if (dwControl != SERVICE_CONTROL_STOP) return FailCall(ERROR_INVALID_SERVICE_CONTROL);
    // The status is written before the refusals, so the caller sees the current state even when
    // the stop fails.
    Report(*service, lpServiceStatus);
    if (service->state == ServiceState::Stopped) return FailCall(ERROR_SERVICE_NOT_ACTIVE);
    if (service->state == ServiceState::StopPending) return FailCall(ERROR_SERVICE_CANNOT_ACCEPT_CTRL);
    // A Now service stops at once. Any other service goes to STOP_PENDING with stopAfter answers
    // left, which QueryServiceStatus counts down.
    const Result<void> done = service->stops == ServiceStops::Now
                                  ? Stopped(*machine, name)
                                  : StopPending(*machine, name, service->stopAfter);
    // If stopping fails after some processes have already ended, those processes stay ended.
    if (!done) return FailCall(ERROR_WRITE_FAULT);
    Report(*machine->FindService(name), lpServiceStatus);
    return TRUE;
}

BOOL QueryServiceStatus(SC_HANDLE hService, LPSERVICE_STATUS lpServiceStatus) {
    using namespace platform;
    Machine* machine = CallMachine();
    if (!machine) return FALSE;
    const MachineService* service = ServiceOf(*machine, hService, SERVICE_QUERY_STATUS, lpServiceStatus);
    if (!service) return FALSE;
    const std::string name = service->name;
    // Each query of a stopping service uses one answer. With 2 pending answers, the first two
    // queries report STOP_PENDING and the third stops the service and reports STOPPED. A Never
    // service stays STOP_PENDING.
    if (service->state == ServiceState::StopPending && service->stops != ServiceStops::Never) {
        const Result<void> done = service->pendingAnswers > 0 ? StopPending(*machine, name, service->pendingAnswers - 1)
                                                              : Stopped(*machine, name);
        if (!done) return FailCall(ERROR_WRITE_FAULT);
    }
    Report(*machine->FindService(name), lpServiceStatus);
    return TRUE;
}

} // namespace win
