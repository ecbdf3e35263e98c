// DeleteServicesOfFile: the search of both control sets' services by ImagePath.
#include "cleanup/service_search.h"

#include "cleanup/command_names.h"
#include "cleanup/command_program.h"
#include "cleanup/registry_lines.h"
#include "cleanup/registry_values.h"
#include "cleanup/service_image.h"
#include "engine/entry_point_check.h"
#include "platform/kernel/win_system.h"
#include "platform/registry/win_registry.h"
#include "platform/services/win_services.h"
#include "state/scan_state.h"

#include <cstring>
#include <string>

namespace {

// The two sets are searched in turn, so a service stored in both is examined, and may be deleted,
// once per set.
constexpr const char* ServicesKeys[] = {
    "SYSTEM\\ControlSet001\\Services",
    "SYSTEM\\ControlSet002\\Services",
};

std::string WindowsFolder() {
    char folder[260] = {};
    const win::UINT n = win::GetWindowsDirectoryA(folder, sizeof folder);
    // When the folder cannot be read or does not fit, this is empty and relative image paths come
    // out rooted at a lone backslash.
    return n == 0 || n >= sizeof folder ? std::string() : std::string(folder);
}

// The service control manager knows the service and it is not stopped. Where there is no
// manager (the 9x family) nothing runs as a service.
bool ServiceRuns(const std::string& name) {
    win::SC_HANDLE manager = win::OpenSCManagerA(nullptr, nullptr, win::SC_MANAGER_CONNECT);
    // Opened with connect rights only; no manager counts as not running.
    if (manager == nullptr) return false;
    bool runs = false;
    if (win::SC_HANDLE service = win::OpenServiceA(manager, name.c_str(), win::SERVICE_QUERY_STATUS)) {
        win::SERVICE_STATUS status{};
        // A failed status query counts as not running; any state other than stopped, pending or
        // paused, counts as running.
        runs = win::QueryServiceStatus(service, &status) && status.dwCurrentState != win::SERVICE_STOPPED;
        win::CloseServiceHandle(service);
    }
    win::CloseServiceHandle(manager);
    return runs;
}

// The service's ImagePath as a full command line, or empty when it has none (or not as text).
std::string ImageCommand(const std::string& serviceKey, const std::string& windowsDir) {
    std::string raw;
    win::DWORD type = win::REG_NONE;
    if (!ReadRegistryValue(win::HKEY_LOCAL_MACHINE, serviceKey.c_str(), "ImagePath", raw, &type))
        return {};
    if (type != win::REG_SZ && type != win::REG_EXPAND_SZ) return {};
    // The text is cut at the first NUL, so a stored terminator does not end up inside the path.
    const std::string data(raw.c_str(), strnlen(raw.c_str(), raw.size()));
    const std::string expansion = ExpandEnvironment(data);
    // An empty expansion falls back to the unexpanded text.
    return ServiceImageCommand(expansion.empty() ? data : expansion, windowsDir);
}

} // namespace

std::int32_t DeleteServicesOfFile(const char* file) {
    const std::string filePath = file != nullptr ? file : "";
    // A path without a backslash, a null one included, names no whole path and deletes nothing.
    if (filePath.find('\\') == std::string::npos) return 0;
    const std::string windowsDir = WindowsFolder();
    std::int32_t deleted = 0;
    for (const char* services : ServicesKeys) {
        for (const std::string& name : MachineSubkeyNames(services)) {
            const std::string key = std::string(services) + "\\" + name;
            if (!CommandNamesPath(ImageCommand(key, windowsDir), filePath)) continue;
            // The cheap name check comes first, so the service manager is asked only about
            // services not already handled by name.
            if (scanState.servicesDeletedByName.Holds(name) || ServiceRuns(name)) continue;
            // The whole tree goes, because the NT family refuses a service key that still has its
            // Enum or Security subkeys.
            if (DeleteMachineKeyTree(key.c_str())) {
                ++deleted;
                ReportRegistryRemoval(EntryPointThreatName);
            } else {
                ReportRegistryRemoveFailed(EntryPointThreatName);
            }
        }
    }
    return deleted;
}
