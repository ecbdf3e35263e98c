#include "cleanup/registry_values.h"

#include "platform/registry/win_registry.h"

namespace {

constexpr win::LSTATUS Done = win::ERROR_SUCCESS;

} // namespace

std::int32_t ReadRegistryValue(win::HKEY root, const char* keyPath, const char* valueName,
                               std::string& data, win::DWORD* type) {
    win::HKEY key = nullptr;
    if (win::RegOpenKeyExA(root, keyPath, 0, win::KEY_READ, &key) != Done) return 0;
    win::DWORD size = 0;
    bool read = win::RegQueryValueExA(key, valueName, nullptr, type, nullptr, &size) == Done;
    if (read) {
        data.assign(size, '\0');
        // The size asked for is the size read: a value that grew in between fails here
        // (ERROR_MORE_DATA) instead of being cut.
        read = win::RegQueryValueExA(key, valueName, nullptr, type,
                                     reinterpret_cast<win::LPBYTE>(data.data()), &size) == Done;
        if (read) data.resize(size);
    }
    const bool closed = win::RegCloseKey(key) == Done;
    return read && closed ? 1 : 0;
}

std::int32_t DeleteRegistryValue(win::HKEY root, const char* keyPath, const char* valueName) {
    win::HKEY key = nullptr;
    if (win::RegOpenKeyExA(root, keyPath, 0, win::KEY_ALL_ACCESS, &key) != Done) return 0;
    const bool deleted = win::RegDeleteValueA(key, valueName) == Done;
    const bool closed = win::RegCloseKey(key) == Done;
    return deleted && closed ? 1 : 0;
}

std::int32_t DeleteMachineKey(const char* keyPath) {
    return win::RegDeleteKeyA(win::HKEY_LOCAL_MACHINE, keyPath) == Done ? 1 : 0;
}

bool MachineKeyPresent(const char* keyPath) {
    win::HKEY key = nullptr;
    if (win::RegOpenKeyExA(win::HKEY_LOCAL_MACHINE, keyPath, 0, win::KEY_READ, &key) != Done)
        return false;
    win::RegCloseKey(key);
    return true;
}
