#include "cleanup/service_keys.h"

#include "cleanup/registry_lines.h"
#include "cleanup/registry_values.h"
#include "engine/entry_point_check.h"
#include "state/scan_state.h"
#include "state/fixed_text.h"

#include <cstring>

std::int32_t DeleteServiceKeys(const char* serviceName) {
    if (serviceName == nullptr || serviceName[0] == '\0' || std::strchr(serviceName, '\\'))
        return 0;
    struct KeyPath {
        const char* prefix;
        const char* suffix;
    };
    // Spelled as the keys have always been asked for; the registry compares without case.
    static constexpr KeyPath keys[] = {
        {"SYSTEM\\ControlSet001\\Services\\", "\\Enum"},
        {"SYSTEM\\ControlSet001\\Services\\", "\\Security"},
        {"SYSTEM\\ControlSet001\\Services\\", ""},
        {"SYSTEM\\CONTROLSET002\\SERVICES\\", "\\Enum"},
        {"SYSTEM\\ControlSet002\\Services\\", "\\Security"},
        {"SYSTEM\\ControlSet002\\Services\\", ""},
    };
    // The search by ImagePath leaves this service to us: whatever happens here has been said.
    scanState.servicesDeletedByName.Add(serviceName);
    std::int32_t deletedAny = 0;
    bool failed = false;
    FixedText<512> keyPath;
    for (const KeyPath& key : keys) {
        // A path cut at the buffer's end would name another key: it is not deleted.
        if (!keyPath.Format("%s%s%s", key.prefix, serviceName, key.suffix)) continue;
        if (DeleteMachineKey(keyPath.c_str())) {
            deletedAny = 1;
        } else if (MachineKeyPresent(keyPath.c_str())) {
            failed = true; // there, and still there
        }
    }
    if (failed) ReportRegistryRemoveFailed(EntryPointThreatName);
    return deletedAny;
}
