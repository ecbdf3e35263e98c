// PurgeStartupEntries: the hosts file, the known value name, then the search of both keys.
#include "cleanup/autostart_cleanup.h"
#include "cleanup/command_program.h"
#include "cleanup/platform_probe.h"
#include "cleanup/registry_lines.h"
#include "cleanup/registry_values.h"
#include "cleanup/service_search.h"
#include "engine/encoded_file_check.h"
#include "engine/entry_point_check.h"
#include "platform/kernel/win_system.h"
#include "platform/registry/win_registry.h"
#include "state/scan_state.h"

#include <cstring>
#include <string>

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

// A value of the known name belongs to the trojan only while what it starts is a trojan file or
// gone (the file removed earlier in this scan): a clean program's value that happens to carry
// the same name in the other key is its owner's.
bool KnownValueStartsTrojan(const char* keyPath) {
    std::string raw;
    win::DWORD type = win::REG_NONE;
    if (!ReadRegistryValue(win::HKEY_LOCAL_MACHINE, keyPath, scanState.autostartValueName.c_str(),
                           raw, &type)) {
        return false;
    }
    if (type != win::REG_SZ && type != win::REG_EXPAND_SZ) return false;
    const std::string data(raw.c_str(), strnlen(raw.c_str(), raw.size()));
    const std::string expansion = ExpandEnvironment(data);
    const std::string program = ExistingProgramOf(expansion.empty() ? data : expansion);
    return program.empty() || IsTrojanFile(program.c_str());
}

void DeleteKnownValue(const char* keyPath, const char* threatName) {
    if (!KnownValueStartsTrojan(keyPath)) return;
    if (DeleteRegistryValue(win::HKEY_LOCAL_MACHINE, keyPath,
                            scanState.autostartValueName.c_str())) {
        ReportRegistryRemoval(threatName);
    } else {
        ReportRegistryRemoveFailed(threatName);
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
        // The user's own Run key starts programs as well, and a service that is not running
        // left nothing for the memory pass to meet.
        CleanAutostartKey(win::HKEY_CURRENT_USER, RunKeyPath);
        DeleteServicesOfFile(scanState.examinedFilePath.c_str());
    }
    return 1;
}
