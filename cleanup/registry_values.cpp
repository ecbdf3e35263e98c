/*
 * Thin wrappers over the ANSI registry API that open a key, act on it and close it, turning each
 * outcome into 1 or 0, a bool or a name list. Value reads and deletes take any root, while the key
 * helpers work under HKEY_LOCAL_MACHINE. DeleteMachineKeyTree removes a key depth-first, deleting
 * the subkeys that MachineSubkeyNames lists before the key itself.
 */
#include "cleanup/registry_values.h"

#include "platform/registry/win_registry.h"

namespace {

constexpr win::LSTATUS Done = win::ERROR_SUCCESS;
constexpr win::DWORD KeyNameChars = 256; // the longest key name the registry allows, and its zero

} // namespace

std::int32_t ReadRegistryValue(win::HKEY root, const char* keyPath, const char* valueName,
                               std::string& data, win::DWORD* type) {
    win::HKEY key = nullptr;
    if (win::RegOpenKeyExA(root, keyPath, 0, win::KEY_READ, &key) != Done) return 0;
    win::DWORD size = 0;
    // The first query passes no buffer and only learns the value's size in bytes.
    bool read = win::RegQueryValueExA(key, valueName, nullptr, type, nullptr, &size) == Done;
    if (read) {
        data.assign(size, '\0');
        // The size asked for is the size read: a value that grew in between fails here
        // (ERROR_MORE_DATA) instead of being cut.
        read = win::RegQueryValueExA(key, valueName, nullptr, type,
                                     reinterpret_cast<win::LPBYTE>(data.data()), &size) == Done;
        // data keeps exactly the bytes returned, so a string value keeps any terminator stored
        // with it.
        if (read) data.resize(size);
    }
    // A failed close also makes the result 0, even after a good read.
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
    // On the NT family RegDeleteKeyA refuses a key that still has subkeys, which is why a tree
    // delete exists.
    return win::RegDeleteKeyA(win::HKEY_LOCAL_MACHINE, keyPath) == Done ? 1 : 0;
}

std::vector<std::string> MachineSubkeyNames(const char* keyPath) {
    std::vector<std::string> names;
    win::HKEY key = nullptr;
    if (win::RegOpenKeyExA(win::HKEY_LOCAL_MACHINE, keyPath, 0, win::KEY_READ, &key) != Done)
        return names;
    // The loop stops at the first result other than success, which is either the end of the list
    // or any error.
    for (win::DWORD i = 0;; ++i) {
        char name[KeyNameChars] = "";
        win::DWORD chars = KeyNameChars;
        if (win::RegEnumKeyExA(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr) != Done)
            break;
        // chars now holds the name's length without its zero.
        names.emplace_back(name, chars);
    }
    win::RegCloseKey(key);
    return names;
}

std::int32_t DeleteMachineKeyTree(const char* keyPath) {
    // Listed first and deleted after: a name that cannot be deleted is not met again.
    for (const std::string& name : MachineSubkeyNames(keyPath)) {
        const std::string below = std::string(keyPath) + "\\" + name;
        DeleteMachineKeyTree(below.c_str());
    }
    // Only the top key's deletion decides the result. A subkey that stayed behind makes this
    // deletion fail as well.
    return DeleteMachineKey(keyPath);
}

bool MachineKeyPresent(const char* keyPath) {
    win::HKEY key = nullptr;
    if (win::RegOpenKeyExA(win::HKEY_LOCAL_MACHINE, keyPath, 0, win::KEY_READ, &key) != Done)
        return false;
    // The key is opened only to prove that it exists.
    win::RegCloseKey(key);
    return true;
}
