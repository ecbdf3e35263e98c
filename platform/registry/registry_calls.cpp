/*
 * Implements the A calls on the in-memory tree. Each call resolves its handle with Resolve, splits
 * the subkey with PathBelow and walks the keys. Calls that change the tree then go through Commit,
 * which runs the save and undoes the change in memory when the save fails. Open and create
 * register a handle with reghandles that records the key, a Watch token, the effective rights,
 * this tree and the depth. Resolve later checks that token to detect a deleted key.
 */
#include "platform/registry/registry_calls.h"

#include "platform/registry/code_page.h"
#include "platform/registry/control_set.h"
#include "platform/registry/key_handles.h"
#include "platform/registry/registry_call_support.h"
#include "platform/registry/win_registry.h"

#include <cstring>
#include <optional>

namespace platform {

using win::DWORD;
using win::HKEY;
using win::LSTATUS;
using win::REGSAM;
using namespace regcalls;

RegistryCalls::RegistryCalls(RegistryTree& tree, Family family, std::function<Result<void>()> save)
    : tree_(tree), family_(family), save_(std::move(save)) {}

// The two predefined roots resolve with no rights check. Any other handle must be registered for
// this tree, its key must still be alive, and it must hold every bit in needed.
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
    // With no save function the change lives in memory only, and the call succeeds.
    if (!save_ || save_().ok()) return kOk;
    undo(); // memory and disk must never disagree
    return win::ERROR_CANTWRITE;
}

LSTATUS RegistryCalls::PathBelow(const RegKey* parent, win::LPCSTR subKey, std::vector<std::string>& parts) const {
    if (LSTATUS status = SplitPath(subKey, parts); status != kOk) return status;
    // The split parts then pass through FollowCurrentControlSet, together with the parent key,
    // before any lookup.
    FollowCurrentControlSet(tree_, parent, parts);
    return kOk;
}

LSTATUS RegistryCalls::RegOpenKeyExA(HKEY hKey, win::LPCSTR lpSubKey, DWORD, REGSAM samDesired,
                                     win::PHKEY phkResult) {
    // The result is cleared first, so a failing call never leaves a caller an old handle.
    if (!phkResult) return win::ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    Target parent;
    std::vector<std::string> parts;
    // Opening needs no particular right on the parent handle.
    if (LSTATUS status = Resolve(hKey, 0, parent); status != kOk) return status;
    if (LSTATUS status = PathBelow(parent.key, lpSubKey, parts); status != kOk) return status;
    RegKey* key = parent.key;
    // Every part must already exist, and nothing is created.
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
    // Unlike open, a null subkey is refused here.
    if (!lpSubKey) return win::ERROR_INVALID_PARAMETER;
    Target parent;
    std::vector<std::string> parts;
    if (LSTATUS status = Resolve(hKey, win::KEY_CREATE_SUB_KEY, parent); status != kOk)
        return status;
    if (LSTATUS status = PathBelow(parent.key, lpSubKey, parts); status != kOk) return status;
    // The depth counted is the new key's total below the root, the parent's own depth included.
    if (parent.depth + parts.size() > kMaxKeyDepth) return win::ERROR_INVALID_PARAMETER;
    for (const std::string& part : parts) {
        // Every name is checked before anything is created, so a refused call leaves the tree as
        // it was.
        if (HasLineBreak(part) || codepage::Utf16Length(part) > kMaxKeyNameChars) {
            return win::ERROR_INVALID_PARAMETER;
        }
    }
    RegKey* key = parent.key;
    std::size_t i = 0;
    // Walks the existing prefix of the path, and i ends at the first missing part.
    for (; i < parts.size(); ++i) {
        RegKey* next = key->FindSubkey(parts[i]);
        if (!next) break;
        key = next;
    }
    const bool created = i < parts.size();
    if (created) {
        // Removing the first created key undoes the whole new chain in one step. For example, with
        // "a" existing and the path a\b\c, the undo removes b from a.
        RegKey* anchor = key;
        const std::string& first = parts[i];
        for (; i < parts.size(); ++i)
            key = &key->EnsureSubkey(parts[i]);
        // Opening an existing key changes nothing, so nothing is saved.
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

LSTATUS RegistryCalls::RegDeleteKeyA(HKEY hKey, win::LPCSTR lpSubKey) {
    Target target;
    std::vector<std::string> parts;
    if (LSTATUS status = Resolve(hKey, 0, target); status != kOk) return status;
    if (LSTATUS status = PathBelow(target.key, lpSubKey, parts); status != kOk) return status;
    // Empty parts come from a null or empty subkey, or from one made only of separators after its
    // first character.
    if (parts.empty()) return win::ERROR_INVALID_PARAMETER; // a root or the handle's own key
    RegKey* parent = target.key;
    // A missing intermediate key leaves parent null, which turns into ERROR_FILE_NOT_FOUND.
    for (std::size_t i = 0; i + 1 < parts.size() && parent; ++i)
        parent = parent->FindSubkey(parts[i]);
    const RegKey* doomed = parent ? parent->FindSubkey(parts.back()) : nullptr;
    if (!doomed) return win::ERROR_FILE_NOT_FOUND;
    // The NT family deletes only a key without subkeys; the 9x family takes the whole subtree.
    if (family_ != Family::Win9x && !doomed->subkeys().empty()) return win::ERROR_ACCESS_DENIED;
    // The key is detached before the save, so the saved file lacks it. On a failed save the undo
    // reattaches the same object.
    std::unique_ptr<RegKey> detached = parent->DetachSubkey(parts.back());
    // Handles to the subtree stay valid until `detached` is destroyed after a good save.
    return Commit([&] { parent->AttachSubkey(std::move(detached)); });
}

LSTATUS RegistryCalls::RegCloseKey(HKEY hKey) {
    // Closing a predefined root always succeeds, because no handle was registered for it.
    if (hKey == win::HKEY_LOCAL_MACHINE || hKey == win::HKEY_CURRENT_USER ||
        hKey == win::HKEY_PERFORMANCE_DATA) {
        return kOk;
    }
    return reghandles::Remove(hKey) ? kOk : win::ERROR_INVALID_HANDLE;
}

// Counts the handles still registered with reghandles.
std::size_t OpenRegistryHandleCount() {
    return reghandles::Count();
}

} // namespace platform
