// The calls on values: query, set, enumerate, count and delete.
#include "platform/registry/code_page.h"
#include "platform/registry/performance_data.h"
#include "platform/registry/registry_call_support.h"
#include "platform/registry/win_registry.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace platform {

using win::DWORD;
using win::HKEY;
using win::LSTATUS;
using namespace regcalls;

// HKEY_PERFORMANCE_DATA is not a key of the tree. The query goes to the installed performance data
// source before any handle is resolved or any access is checked. When that source is empty, the
// call answers ERROR_CALL_NOT_IMPLEMENTED.
LSTATUS RegistryCalls::RegQueryValueExA(HKEY hKey, win::LPCSTR lpValueName, win::LPDWORD,
                                        win::LPDWORD lpType, win::LPBYTE lpData,
                                        win::LPDWORD lpcbData) {
    if (hKey == win::HKEY_PERFORMANCE_DATA) {
        const PerformanceDataSource& source = CurrentPerformanceDataSource();
        return source ? source(lpValueName, lpType, lpData, lpcbData)
                      : win::ERROR_CALL_NOT_IMPLEMENTED;
    }
    Target target;
    // Resolve's status comes back before any argument is looked at, so a bad handle or missing
    // access wins over bad pointers.
    if (LSTATUS status = Resolve(hKey, win::KEY_QUERY_VALUE, target); status != kOk) return status;
    // Only a buffer without a count is refused; lpData and lpcbData may both be null.
    if (lpData && !lpcbData) return win::ERROR_INVALID_PARAMETER;
    // The name is converted from ANSI and matched without regard to case, so "path" finds a value
    // created as "Path".
    const RegValue* value = target.key->FindValue(NameFromAnsi(lpValueName));
    if (!value) return win::ERROR_FILE_NOT_FOUND;
    // The type is written before CopyData runs, so the caller gets it even when CopyData then
    // answers an error.
    if (lpType) *lpType = value->type;
    return CopyData(value->data, lpData, lpcbData);
}

LSTATUS RegistryCalls::RegSetValueExA(HKEY hKey, win::LPCSTR lpValueName, DWORD, DWORD dwType,
                                      const win::BYTE* lpData, DWORD cbData) {
    Target target;
    if (LSTATUS status = Resolve(hKey, win::KEY_SET_VALUE, target); status != kOk) return status;
    // A null lpData is allowed when cbData is 0, and stores a value with empty data.
    if (!lpData && cbData) return win::ERROR_INVALID_PARAMETER;
    std::string name = NameFromAnsi(lpValueName);
    // The limit counts UTF-16 characters of the UTF-8 name, so a non-ASCII character counts once
    // however many bytes it takes.
    if (HasLineBreak(name) || codepage::Utf16Length(name) > kMaxValueNameChars) {
        return win::ERROR_INVALID_PARAMETER;
    }
    RegKey& key = *target.key;
    const std::ptrdiff_t index = key.ValueIndex(name);
    // The old value is copied before SetValue overwrites it in place, and its index is kept, so an
    // undo puts it back in the same slot with the same name case.
    std::optional<RegValue> previous;
    if (index >= 0) previous = key.values()[static_cast<std::size_t>(index)];
    RegValue value{name, dwType, {}, std::nullopt};
    if (cbData) value.data.assign(lpData, lpData + cbData);
    key.SetValue(std::move(value));
    // The undo captures key, index, previous and name by reference; this holds because Commit runs
    // it inside this call. A new value is removed again, and a replaced one is restored.
    return Commit([&] {
        if (previous) {
            key.values()[static_cast<std::size_t>(index)] = std::move(*previous);
        } else {
            key.RemoveValue(name);
        }
    });
}

LSTATUS RegistryCalls::RegEnumValueA(HKEY hKey, DWORD dwIndex, win::LPSTR lpValueName,
                                     win::LPDWORD lpcchValueName, win::LPDWORD, win::LPDWORD lpType,
                                     win::LPBYTE lpData, win::LPDWORD lpcbData) {
    Target target;
    if (LSTATUS status = Resolve(hKey, win::KEY_QUERY_VALUE, target); status != kOk) return status;
    if (!lpValueName || !lpcchValueName || (lpData && !lpcbData)) {
        return win::ERROR_INVALID_PARAMETER;
    }
    const std::vector<RegValue>& values = target.key->values();
    // Values are listed by index in creation order; an index past the end answers
    // ERROR_NO_MORE_ITEMS.
    if (dwIndex >= values.size()) return win::ERROR_NO_MORE_ITEMS;
    const RegValue& value = values[dwIndex];
    const std::string name = codepage::Utf8ToAnsi(value.name);
    // The count is in characters and must leave room for the terminating zero; when it does
    // not, the count is left as it was.
    if (name.size() + 1 > *lpcchValueName) return win::ERROR_MORE_DATA;
    // For "Path", a count of 4 answers ERROR_MORE_DATA (4 + 1 > 4). A count of 5 copies the 5
    // bytes with the zero and sets the count to 4.
    std::memcpy(lpValueName, name.c_str(), name.size() + 1);
    *lpcchValueName = static_cast<DWORD>(name.size());
    if (lpType) *lpType = value.type;
    return CopyData(value.data, lpData, lpcbData);
}

LSTATUS RegistryCalls::RegQueryInfoKeyA(HKEY hKey, win::LPSTR lpClass, win::LPDWORD lpcchClass,
                                        win::LPDWORD, win::LPDWORD lpcSubKeys,
                                        win::LPDWORD lpcbMaxSubKeyLen, win::LPDWORD lpcbMaxClassLen,
                                        win::LPDWORD lpcValues, win::LPDWORD lpcbMaxValueNameLen,
                                        win::LPDWORD lpcbMaxValueLen,
                                        win::LPDWORD lpcbSecurityDescriptor,
                                        win::FILETIME* lpftLastWriteTime) {
    Target target;
    // Only KEY_QUERY_VALUE is needed, although the call also reports on subkeys.
    if (LSTATUS status = Resolve(hKey, win::KEY_QUERY_VALUE, target); status != kOk) return status;
    // The class is always empty: a buffer of count 0 answers ERROR_MORE_DATA, otherwise it gets
    // just a zero. The count is set to 0 even without a buffer.
    if (lpClass) {
        if (!lpcchClass) return win::ERROR_INVALID_PARAMETER;
        if (*lpcchClass == 0) return win::ERROR_MORE_DATA;
        lpClass[0] = '\0';
    }
    if (lpcchClass) *lpcchClass = 0;
    const RegKey& key = *target.key;
    DWORD maxSubkey = 0, maxName = 0, maxData = 0;
    // Maxima are ANSI lengths without the terminating zero, the same measure RegEnumKeyExA and
    // RegEnumValueA report; a key with no subkeys or values gives 0.
    for (const auto& sub : key.subkeys()) {
        maxSubkey = std::max<DWORD>(maxSubkey,
                                    static_cast<DWORD>(codepage::Utf8ToAnsi(sub->name()).size()));
    }
    for (const RegValue& value : key.values()) {
        maxName =
            std::max<DWORD>(maxName, static_cast<DWORD>(codepage::Utf8ToAnsi(value.name).size()));
        maxData = std::max<DWORD>(maxData, static_cast<DWORD>(value.data.size()));
    }
    if (lpcSubKeys) *lpcSubKeys = static_cast<DWORD>(key.subkeys().size());
    if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = maxSubkey;
    if (lpcbMaxClassLen) *lpcbMaxClassLen = 0;
    if (lpcValues) *lpcValues = static_cast<DWORD>(key.values().size());
    if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = maxName;
    if (lpcbMaxValueLen) *lpcbMaxValueLen = maxData;
    if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
    if (lpftLastWriteTime) *lpftLastWriteTime = {0, 0};
    return kOk;
}

LSTATUS RegistryCalls::RegDeleteValueA(HKEY hKey, win::LPCSTR lpValueName) {
    Target target;
    if (LSTATUS status = Resolve(hKey, win::KEY_SET_VALUE, target); status != kOk) return status;
    RegKey& key = *target.key;
    const std::ptrdiff_t index = key.ValueIndex(NameFromAnsi(lpValueName));
    if (index < 0) return win::ERROR_FILE_NOT_FOUND;
    // The value is moved out before the erase so that the undo can reinsert it at the same index,
    // keeping creation order.
    RegValue removed = std::move(key.values()[static_cast<std::size_t>(index)]);
    key.values().erase(key.values().begin() + index);
    return Commit([&] { key.InsertValue(static_cast<std::size_t>(index), std::move(removed)); });
}

} // namespace platform
