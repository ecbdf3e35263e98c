// The registry calls of advapi32, served on a given tree for a given Windows family. The win::
// functions of win_registry.h are this class bound to the current machine; tests use it on a
// tree of their own, with a save step that can be made to fail.
//
// What differs between the families: RegDeleteKeyA removes a key with subkeys, whole, on the
// 9x family; every other family refuses it (ERROR_ACCESS_DENIED) as the NT family does.
// Access masks are checked on every family: a key opened KEY_READ is not written.
//
// Choices where Windows leaves room or where the machine needs a rule of its own:
//   - a subkey path may not begin with a backslash (ERROR_BAD_PATHNAME); empty parts and a
//     trailing backslash are passed over;
//   - names with a line break are refused (ERROR_INVALID_PARAMETER): the machine's registry
//     file could not carry them, and a file it cannot read back would lose the registry;
//   - data without a buffer where cbData > 0 is ERROR_INVALID_PARAMETER;
//   - RegQueryInfoKeyA and RegEnumKeyExA report no class and a zero write time;
//     RegQueryInfoKeyA no security descriptor either;
//   - REG_OPTION_VOLATILE keys are kept like any other.
#pragma once

#include "platform/machine/machine.h" // Family
#include "platform/registry/tree.h"
#include "platform/support/result.h"
#include "platform/win_types.h"

#include <functional>

namespace platform {

class RegistryCalls {
  public:
    // `save` writes the changed tree through; when it fails the change is undone and the call
    // answers ERROR_CANTWRITE. An empty `save` keeps the tree in memory only.
    RegistryCalls(RegistryTree& tree, Family family, std::function<Result<void>()> save = {});

    win::LSTATUS RegOpenKeyExA(win::HKEY hKey, win::LPCSTR lpSubKey, win::DWORD ulOptions,
                               win::REGSAM samDesired, win::PHKEY phkResult);
    win::LSTATUS RegCreateKeyExA(win::HKEY hKey, win::LPCSTR lpSubKey, win::DWORD Reserved,
                                 win::LPSTR lpClass, win::DWORD dwOptions, win::REGSAM samDesired,
                                 const win::SECURITY_ATTRIBUTES* lpSecurityAttributes,
                                 win::PHKEY phkResult, win::LPDWORD lpdwDisposition);
    win::LSTATUS RegQueryValueExA(win::HKEY hKey, win::LPCSTR lpValueName, win::LPDWORD lpReserved,
                                  win::LPDWORD lpType, win::LPBYTE lpData, win::LPDWORD lpcbData);
    win::LSTATUS RegSetValueExA(win::HKEY hKey, win::LPCSTR lpValueName, win::DWORD Reserved,
                                win::DWORD dwType, const win::BYTE* lpData, win::DWORD cbData);
    win::LSTATUS RegEnumValueA(win::HKEY hKey, win::DWORD dwIndex, win::LPSTR lpValueName,
                               win::LPDWORD lpcchValueName, win::LPDWORD lpReserved,
                               win::LPDWORD lpType, win::LPBYTE lpData, win::LPDWORD lpcbData);
    win::LSTATUS RegQueryInfoKeyA(win::HKEY hKey, win::LPSTR lpClass, win::LPDWORD lpcchClass,
                                  win::LPDWORD lpReserved, win::LPDWORD lpcSubKeys,
                                  win::LPDWORD lpcbMaxSubKeyLen, win::LPDWORD lpcbMaxClassLen,
                                  win::LPDWORD lpcValues, win::LPDWORD lpcbMaxValueNameLen,
                                  win::LPDWORD lpcbMaxValueLen, win::LPDWORD lpcbSecurityDescriptor,
                                  win::FILETIME* lpftLastWriteTime);
    win::LSTATUS RegEnumKeyExA(win::HKEY hKey, win::DWORD dwIndex, win::LPSTR lpName,
                               win::LPDWORD lpcchName, win::LPDWORD lpReserved, win::LPSTR lpClass,
                               win::LPDWORD lpcchClass, win::FILETIME* lpftLastWriteTime);
    win::LSTATUS RegDeleteValueA(win::HKEY hKey, win::LPCSTR lpValueName);
    win::LSTATUS RegDeleteKeyA(win::HKEY hKey, win::LPCSTR lpSubKey);
    static win::LSTATUS RegCloseKey(win::HKEY hKey);

  private:
    struct Target;
    win::LSTATUS Resolve(win::HKEY hKey, win::REGSAM needed, Target& target) const;
    win::LSTATUS Commit(const std::function<void()>& undo);
    // The names of a key path below `parent`, with SYSTEM\CurrentControlSet followed to the
    // control set it stands for (control_set.h).
    win::LSTATUS PathBelow(const RegKey* parent, win::LPCSTR subKey, std::vector<std::string>& parts) const;

    RegistryTree& tree_;
    Family family_;
    std::function<Result<void>()> save_;
};

// Registry handles open now, on any tree: a test checks with it that every key the program
// opened was closed again.
std::size_t OpenRegistryHandleCount();

} // namespace platform
