// PurgeStartupEntries: the hosts file, the known value name, then the search of both keys.
#include <string>

#include "cleanup/autostart_cleanup.h"
#include "cleanup/platform_probe.h"
#include "cleanup/registry_values.h"
#include "engine/encoded_file_check.h"
#include "engine/entry_point_check.h"
#include "platform/kernel/win_system.h"
#include "platform/registry/win_registry.h"
#include "state/scan_state.h"

namespace {

// The hosts file where each family keeps it: below the system directory on the NT family,
// below the Windows directory on 9x; other platforms are not checked.
void CheckHostsFile() {
    char folder[260] = {};
    std::string hosts;
    switch (GetPlatformKind()) {
    case PlatformNt: {
        const win::UINT n = win::GetSystemDirectoryA(folder, sizeof folder);
        if (n == 0 || n >= sizeof folder) return;
        hosts = std::string(folder) + "\\drivers\\etc\\hosts";
        break;
    }
    case PlatformWin9x: {
        const win::UINT n = win::GetWindowsDirectoryA(folder, sizeof folder);
        if (n == 0 || n >= sizeof folder) return;
        hosts = std::string(folder) + "\\hosts";
        break;
    }
    default:
        return;
    }
    (void)CheckEncodedFile(EntryPointThreatName, hosts.c_str());
}

void DeleteKnownValue(const char* keyPath, const char* threatName) {
    if (DeleteRegistryValue(win::HKEY_LOCAL_MACHINE, keyPath, scanState.autostartValueName.c_str())) {
        ReportRegistryRemoval(threatName);
    }
}

} // namespace

std::int32_t PurgeStartupEntries(const char* threatName) {
    CheckHostsFile();
    if (!scanState.autostartValueName.empty()) {
        DeleteKnownValue(RunKeyPath, threatName);
        DeleteKnownValue(RunServicesKeyPath, threatName);
    }
    if (!scanState.examinedFilePath.empty()) {
        CleanAutostartKey(win::HKEY_LOCAL_MACHINE, RunKeyPath);
        CleanAutostartKey(win::HKEY_LOCAL_MACHINE, RunServicesKeyPath);
    }
    return 1;
}
