// What the registry of the current machine holds, for the tests to look at afterwards.
#pragma once

#include <string>
#include <vector>

#include "platform/machine/machine.h"

inline constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr char kRunServicesKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\RunServices";
inline const std::string kHklmRun = std::string("HKLM\\") + kRunKey;
inline const std::string kHklmRunServices = std::string("HKLM\\") + kRunServicesKey;

// The value names of a key below HKEY_LOCAL_MACHINE, in the key's order.
inline std::vector<std::string> ValueNames(const std::string& keyPath) {
    std::vector<std::string> names;
    const platform::RegKey* key = platform::CurrentMachine().registry().localMachine.FindPath(keyPath);
    if (key) {
        for (const platform::RegValue& value : key->values()) names.push_back(value.name);
    }
    return names;
}

inline bool MachineKeyExists(const std::string& keyPath) {
    return platform::CurrentMachine().registry().localMachine.FindPath(keyPath) != nullptr;
}
