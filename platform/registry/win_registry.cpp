// The win:: registry functions: RegistryCalls bound to the current machine, which writes
// registry.reg through after every change.
#include "platform/registry/win_registry.h"

#include "platform/machine/machine.h"
#include "platform/registry/registry_calls.h"

namespace win {
namespace {

// A fresh RegistryCalls is built for every call, so each call reads the machine's current tree and
// family. The lambda captures the machine by reference and saves through it after each change, so
// the machine must outlive the call.
platform::RegistryCalls MachineRegistry() {
    platform::Machine& machine = platform::CurrentMachine();
    return platform::RegistryCalls(machine.registry(), machine.profile().family,
                                   [&machine] { return machine.SaveRegistry(); });
}

} // namespace

// Each of these functions forwards its arguments unchanged. A handle opened here is served on
// whatever machine is current at the time of a later call.
LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                      PHKEY phkResult) {
    return MachineRegistry().RegOpenKeyExA(hKey, lpSubKey, ulOptions, samDesired, phkResult);
}

LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                        REGSAM samDesired, const SECURITY_ATTRIBUTES* lpSecurityAttributes,
                        PHKEY phkResult, LPDWORD lpdwDisposition) {
    return MachineRegistry().RegCreateKeyExA(hKey, lpSubKey, Reserved, lpClass, dwOptions,
                                             samDesired, lpSecurityAttributes, phkResult,
                                             lpdwDisposition);
}

LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                         LPBYTE lpData, LPDWORD lpcbData) {
    return MachineRegistry().RegQueryValueExA(hKey, lpValueName, lpReserved, lpType, lpData,
                                              lpcbData);
}

LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                       const BYTE* lpData, DWORD cbData) {
    return MachineRegistry().RegSetValueExA(hKey, lpValueName, Reserved, dwType, lpData, cbData);
}

LSTATUS RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName,
                      LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    return MachineRegistry().RegEnumValueA(hKey, dwIndex, lpValueName, lpcchValueName, lpReserved,
                                           lpType, lpData, lpcbData);
}

LSTATUS RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved,
                         LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen,
                         LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                         LPDWORD lpcbSecurityDescriptor, FILETIME* lpftLastWriteTime) {
    return MachineRegistry().RegQueryInfoKeyA(
        hKey, lpClass, lpcchClass, lpReserved, lpcSubKeys, lpcbMaxSubKeyLen, lpcbMaxClassLen,
        lpcValues, lpcbMaxValueNameLen, lpcbMaxValueLen, lpcbSecurityDescriptor, lpftLastWriteTime);
}

LSTATUS RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName,
                      LPDWORD lpReserved, LPSTR lpClass, LPDWORD lpcchClass,
                      FILETIME* lpftLastWriteTime) {
    return MachineRegistry().RegEnumKeyExA(hKey, dwIndex, lpName, lpcchName, lpReserved, lpClass,
                                           lpcchClass, lpftLastWriteTime);
}

// The value's removal is saved through SaveRegistry like every other change; when saving fails,
// the value comes back at its old index.
LSTATUS RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
    return MachineRegistry().RegDeleteValueA(hKey, lpValueName);
}

// Which family refuses a key with subkeys is read from the machine's profile at the time of this
// call.
LSTATUS RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
    return MachineRegistry().RegDeleteKeyA(hKey, lpSubKey);
}

LSTATUS RegCloseKey(HKEY hKey) {
    // Closing needs no machine: the handle table is the process's own.
    return platform::RegistryCalls::RegCloseKey(hKey);
}

} // namespace win
