// OpenSCManagerA, OpenServiceA, CloseServiceHandle.
#include "platform/kernel/call_support.h"
#include "platform/kernel/family_features.h"
#include "platform/kernel/win_errors.h"
#include "platform/services/service_objects.h"

namespace win {

// Checks run in order: call machine, NT family, local machine, database name. Each failure sets
// the last error and returns null. The desired access is stored with the handle but not checked
// here.
SC_HANDLE OpenSCManagerA(LPCSTR lpMachineName, LPCSTR lpDatabaseName, DWORD dwDesiredAccess) {
    using namespace platform;
    Machine* machine = CallMachine();
    if (!machine) return nullptr;
    if (!HasNtSecurity(machine->profile().family)) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return nullptr;
    }
    // An empty string counts as this machine.
    if (lpMachineName && *lpMachineName) {
        SetLastError(ERROR_NOT_SUPPORTED); // another computer's manager
        return nullptr;
    }
    if (lpDatabaseName && !EqualsNoCase(lpDatabaseName, "ServicesActive")) {
        SetLastError(ERROR_DATABASE_DOES_NOT_EXIST);
        return nullptr;
    }
    // The handle goes into the kernel handle table and is reinterpreted as an SC_HANDLE.
    return ToScHandle(AddHandle(std::make_unique<ServiceManagerHandle>(dwDesiredAccess)));
}

SC_HANDLE OpenServiceA(SC_HANDLE hSCManager, LPCSTR lpServiceName, DWORD dwDesiredAccess) {
    using namespace platform;
    Machine* machine = CallMachine();
    if (!machine) return nullptr;
    // The manager handle's own access is not checked.
    if (!HandleAs<ServiceManagerHandle>(FromScHandle(hSCManager))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!lpServiceName || !*lpServiceName) {
        SetLastError(ERROR_INVALID_NAME);
        return nullptr;
    }
    const MachineService* service = machine->FindService(lpServiceName);
    if (!service) {
        SetLastError(ERROR_SERVICE_DOES_NOT_EXIST);
        return nullptr;
    }
    // The handle keeps the service's name as the machine spells it. The service is looked up again
    // on each later call, so one that has since disappeared fails there.
    return ToScHandle(AddHandle(std::make_unique<ServiceHandle>(service->name, dwDesiredAccess)));
}

BOOL CloseServiceHandle(SC_HANDLE hSCObject) {
    using namespace platform;
    const HANDLE h = FromScHandle(hSCObject);
    // Any other kind of kernel handle is refused and stays open.
    if (!HandleAs<ServiceManagerHandle>(h) && !HandleAs<ServiceHandle>(h)) return FailCall(ERROR_INVALID_HANDLE);
    RemoveHandle(h);
    return TRUE;
}

} // namespace win
