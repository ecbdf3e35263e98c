// RegEnumKeyExA: the subkeys of a key, one by index.
#include "platform/registry/code_page.h"
#include "platform/registry/registry_call_support.h"
#include "platform/registry/win_registry.h"

#include <cstring>

namespace platform {

using win::DWORD;
using win::LSTATUS;
using namespace regcalls;

LSTATUS RegistryCalls::RegEnumKeyExA(win::HKEY hKey, DWORD dwIndex, win::LPSTR lpName,
                                     win::LPDWORD lpcchName, win::LPDWORD, win::LPSTR lpClass,
                                     win::LPDWORD lpcchClass, win::FILETIME* lpftLastWriteTime) {
    Target target;
    if (LSTATUS status = Resolve(hKey, win::KEY_ENUMERATE_SUB_KEYS, target); status != kOk) {
        return status;
    }
    if (!lpName || !lpcchName || (lpClass && !lpcchClass)) return win::ERROR_INVALID_PARAMETER;
    const auto& subkeys = target.key->subkeys();
    if (dwIndex >= subkeys.size()) return win::ERROR_NO_MORE_ITEMS;
    const std::string name = codepage::Utf8ToAnsi(subkeys[dwIndex]->name());
    // As for value names: the count must leave room for the terminating zero, and is left as
    // it was when it does not.
    if (name.size() + 1 > *lpcchName) return win::ERROR_MORE_DATA;
    if (lpClass) {
        if (*lpcchClass == 0) return win::ERROR_MORE_DATA;
        lpClass[0] = '\0';
    }
    if (lpcchClass) *lpcchClass = 0;
    std::memcpy(lpName, name.c_str(), name.size() + 1);
    *lpcchName = static_cast<DWORD>(name.size());
    if (lpftLastWriteTime) *lpftLastWriteTime = {0, 0};
    return kOk;
}

} // namespace platform
