#include "platform/registry/registry_calls.h"

#include "platform/registry/code_page.h"
#include "platform/registry/key_handles.h"
#include "platform/registry/performance_data.h"
#include "platform/registry/win_registry.h"

#include <cstring>
#include <optional>

namespace platform {

using win::DWORD;
using win::HKEY;
using win::LSTATUS;
using win::REGSAM;

struct RegistryCalls::Target {
    RegKey* key = nullptr;
    std::size_t depth = 0;
};

namespace {

constexpr LSTATUS kOk = win::ERROR_SUCCESS;

REGSAM EffectiveAccess(REGSAM desired) {
    if (desired & win::MAXIMUM_ALLOWED) return win::KEY_ALL_ACCESS;
    REGSAM access = desired & (win::KEY_ALL_ACCESS | win::STANDARD_RIGHTS_ALL);
    if (desired & win::GENERIC_ALL) access |= win::KEY_ALL_ACCESS;
    if (desired & win::GENERIC_READ) access |= win::KEY_READ;
    if (desired & win::GENERIC_WRITE) access |= win::KEY_WRITE;
    if (desired & win::GENERIC_EXECUTE) access |= win::KEY_EXECUTE;
    return access;
}

std::string NameFromAnsi(win::LPCSTR text) {
    return text ? codepage::AnsiToUtf8(text) : std::string();
}

bool HasLineBreak(std::string_view name) {
    return name.find_first_of("\r\n") != std::string_view::npos;
}

LSTATUS SplitPath(win::LPCSTR subKey, std::vector<std::string>& parts) {
    const std::string path = NameFromAnsi(subKey);
    if (!path.empty() && path.front() == '\\') return win::ERROR_BAD_PATHNAME;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return kOk;
}

// The data convention shared by the query and the enumeration: no buffer asks for the size;
// a buffer too small gets ERROR_MORE_DATA and the size needed, its contents untouched.
LSTATUS CopyData(const std::vector<std::uint8_t>& bytes, win::LPBYTE data, win::LPDWORD cbData) {
    const DWORD size = static_cast<DWORD>(bytes.size());
    if (data) {
        if (*cbData < size) {
            *cbData = size;
            return win::ERROR_MORE_DATA;
        }
        if (size) std::memcpy(data, bytes.data(), size);
    }
    if (cbData) *cbData = size;
    return kOk;
}

} // namespace

RegistryCalls::RegistryCalls(RegistryTree& tree, Family family, std::function<Result<void>()> save)
    : tree_(tree), family_(family), save_(std::move(save)) {}

LSTATUS RegistryCalls::Resolve(HKEY hKey, REGSAM needed, Target& target) const {
    if (hKey == win::HKEY_LOCAL_MACHINE) {
        target = {&tree_.localMachine, 0};
        return kOk;
    }
    if (hKey == win::HKEY_CURRENT_USER) {
        target = {&tree_.currentUser, 0};
        return kOk;
    }
    const reghandles::OpenKey* open = reghandles::Find(hKey);
    if (!open || open->tree != &tree_) return win::ERROR_INVALID_HANDLE;
    if (open->life.expired()) return win::ERROR_KEY_DELETED;
    if ((open->access & needed) != needed) return win::ERROR_ACCESS_DENIED;
    target = {open->key, open->depth};
    return kOk;
}

LSTATUS RegistryCalls::Commit(const std::function<void()>& undo) {
    if (!save_ || save_().ok()) return kOk;
    undo(); // memory and disk must never disagree
    return win::ERROR_CANTWRITE;
}

LSTATUS RegistryCalls::RegOpenKeyExA(HKEY hKey, win::LPCSTR lpSubKey, DWORD, REGSAM samDesired,
                                     win::PHKEY phkResult) {
    if (!phkResult) return win::ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    Target parent;
    std::vector<std::string> parts;
    if (LSTATUS status = Resolve(hKey, 0, parent); status != kOk) return status;
    if (LSTATUS status = SplitPath(lpSubKey, parts); status != kOk) return status;
    RegKey* key = parent.key;
    for (const std::string& part : parts) {
        key = key->FindSubkey(part);
        if (!key) return win::ERROR_FILE_NOT_FOUND;
    }
    *phkResult = reghandles::Add(
        {key, key->Watch(), EffectiveAccess(samDesired), &tree_, parent.depth + parts.size()});
    return kOk;
}

LSTATUS RegistryCalls::RegCreateKeyExA(HKEY hKey, win::LPCSTR lpSubKey, DWORD, win::LPSTR, DWORD,
                                       REGSAM samDesired, const win::SECURITY_ATTRIBUTES*,
                                       win::PHKEY phkResult, win::LPDWORD lpdwDisposition) {
    if (!phkResult) return win::ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    if (!lpSubKey) return win::ERROR_INVALID_PARAMETER;
    Target parent;
    std::vector<std::string> parts;
    if (LSTATUS status = Resolve(hKey, win::KEY_CREATE_SUB_KEY, parent); status != kOk)
        return status;
    if (LSTATUS status = SplitPath(lpSubKey, parts); status != kOk) return status;
    if (parent.depth + parts.size() > kMaxKeyDepth) return win::ERROR_INVALID_PARAMETER;
    for (const std::string& part : parts) {
        if (HasLineBreak(part) || codepage::Utf16Length(part) > kMaxKeyNameChars) {
            return win::ERROR_INVALID_PARAMETER;
        }
    }
    RegKey* key = parent.key;
    std::size_t i = 0;
    for (; i < parts.size(); ++i) {
        RegKey* next = key->FindSubkey(parts[i]);
        if (!next) break;
        key = next;
    }
    const bool created = i < parts.size();
    if (created) {
        RegKey* anchor = key;
        const std::string& first = parts[i];
        for (; i < parts.size(); ++i)
            key = &key->EnsureSubkey(parts[i]);
        if (LSTATUS status = Commit([&] { anchor->RemoveSubkey(first); }); status != kOk) {
            return status;
        }
    }
    if (lpdwDisposition)
        *lpdwDisposition = created ? win::REG_CREATED_NEW_KEY : win::REG_OPENED_EXISTING_KEY;
    *phkResult = reghandles::Add(
        {key, key->Watch(), EffectiveAccess(samDesired), &tree_, parent.depth + parts.size()});
    return kOk;
}

LSTATUS RegistryCalls::RegQueryValueExA(HKEY hKey, win::LPCSTR lpValueName, win::LPDWORD,
                                        win::LPDWORD lpType, win::LPBYTE lpData,
                                        win::LPDWORD lpcbData) {
    if (hKey == win::HKEY_PERFORMANCE_DATA) {
        const PerformanceDataSource& source = CurrentPerformanceDataSource();
        return source ? source(lpValueName, lpType, lpData, lpcbData)
                      : win::ERROR_CALL_NOT_IMPLEMENTED;
    }
    Target target;
    if (LSTATUS status = Resolve(hKey, win::KEY_QUERY_VALUE, target); status != kOk) return status;
    if (lpData && !lpcbData) return win::ERROR_INVALID_PARAMETER;
    const RegValue* value = target.key->FindValue(NameFromAnsi(lpValueName));
    if (!value) return win::ERROR_FILE_NOT_FOUND;
    if (lpType) *lpType = value->type;
    return CopyData(value->data, lpData, lpcbData);
}

LSTATUS RegistryCalls::RegSetValueExA(HKEY hKey, win::LPCSTR lpValueName, DWORD, DWORD dwType,
                                      const win::BYTE* lpData, DWORD cbData) {
    Target target;
    if (LSTATUS status = Resolve(hKey, win::KEY_SET_VALUE, target); status != kOk) return status;
    if (!lpData && cbData) return win::ERROR_INVALID_PARAMETER;
    std::string name = NameFromAnsi(lpValueName);
    if (HasLineBreak(name) || codepage::Utf16Length(name) > kMaxValueNameChars) {
        return win::ERROR_INVALID_PARAMETER;
    }
    RegKey& key = *target.key;
    const std::ptrdiff_t index = key.ValueIndex(name);
    std::optional<RegValue> previous;
    if (index >= 0) previous = key.values()[static_cast<std::size_t>(index)];
    RegValue value{name, dwType, {}, std::nullopt};
    if (cbData) value.data.assign(lpData, lpData + cbData);
    key.SetValue(std::move(value));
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
    if (dwIndex >= values.size()) return win::ERROR_NO_MORE_ITEMS;
    const RegValue& value = values[dwIndex];
    const std::string name = codepage::Utf8ToAnsi(value.name);
    // The count is in characters and must leave room for the terminating zero; when it does
    // not, the count is left as it was.
    if (name.size() + 1 > *lpcchValueName) return win::ERROR_MORE_DATA;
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
    if (LSTATUS status = Resolve(hKey, win::KEY_QUERY_VALUE, target); status != kOk) return status;
    if (lpClass) {
        if (!lpcchClass) return win::ERROR_INVALID_PARAMETER;
        if (*lpcchClass == 0) return win::ERROR_MORE_DATA;
        lpClass[0] = '\0';
    }
    if (lpcchClass) *lpcchClass = 0;
    const RegKey& key = *target.key;
    DWORD maxSubkey = 0, maxName = 0, maxData = 0;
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
    RegValue removed = std::move(key.values()[static_cast<std::size_t>(index)]);
    key.values().erase(key.values().begin() + index);
    return Commit([&] { key.InsertValue(static_cast<std::size_t>(index), std::move(removed)); });
}

LSTATUS RegistryCalls::RegDeleteKeyA(HKEY hKey, win::LPCSTR lpSubKey) {
    Target target;
    std::vector<std::string> parts;
    if (LSTATUS status = Resolve(hKey, 0, target); status != kOk) return status;
    if (LSTATUS status = SplitPath(lpSubKey, parts); status != kOk) return status;
    if (parts.empty()) return win::ERROR_INVALID_PARAMETER; // a root or the handle's own key
    RegKey* parent = target.key;
    for (std::size_t i = 0; i + 1 < parts.size() && parent; ++i)
        parent = parent->FindSubkey(parts[i]);
    const RegKey* doomed = parent ? parent->FindSubkey(parts.back()) : nullptr;
    if (!doomed) return win::ERROR_FILE_NOT_FOUND;
    // The NT family deletes only a key without subkeys; the 9x family takes the whole subtree.
    if (family_ != Family::Win9x && !doomed->subkeys().empty()) return win::ERROR_ACCESS_DENIED;
    std::unique_ptr<RegKey> detached = parent->DetachSubkey(parts.back());
    // Handles to the subtree stay valid until `detached` is destroyed after a good save.
    return Commit([&] { parent->AttachSubkey(std::move(detached)); });
}

LSTATUS RegistryCalls::RegCloseKey(HKEY hKey) {
    if (hKey == win::HKEY_LOCAL_MACHINE || hKey == win::HKEY_CURRENT_USER ||
        hKey == win::HKEY_PERFORMANCE_DATA) {
        return kOk;
    }
    return reghandles::Remove(hKey) ? kOk : win::ERROR_INVALID_HANDLE;
}

std::size_t OpenRegistryHandleCount() {
    return reghandles::Count();
}

} // namespace platform
