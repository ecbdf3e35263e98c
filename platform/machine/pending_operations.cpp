/*
 * Reads and writes the pending file operations as a REG_MULTI_SZ byte list under the Session
 * Manager key, reached through FollowCurrentControlSet by both reader and writer. Each operation
 * is its source string, then its target string, each ending in a NUL, and the list ends with one
 * more NUL.
 */
#include "platform/machine/pending_operations.h"

#include "platform/registry/control_set.h"

namespace platform {

std::vector<PendingOperation> PendingOperations(const RegistryTree& tree) {
    std::vector<PendingOperation> operations;
    const RegKey* key = tree.localMachine.FindPath(FollowCurrentControlSet(tree, kSessionManagerKey));
    const RegValue* value = key ? key->FindValue(kPendingOperationsValue) : nullptr;
    if (!value) return operations;
    std::vector<std::string> strings;
    std::string current;
    for (const std::uint8_t byte : value->data) {
        if (byte != 0) {
            current += static_cast<char>(byte);
            continue;
        }
        strings.push_back(std::move(current));
        current.clear();
    }
    if (!current.empty()) strings.push_back(std::move(current)); // an unterminated last string
    // The list's own terminator leaves one empty string over at the end.
    if (strings.size() % 2 == 1 && strings.back().empty()) strings.pop_back();
    // A string left without a partner at the end is dropped.
    for (std::size_t i = 0; i + 1 < strings.size(); i += 2) {
        operations.push_back({strings[i], strings[i + 1]});
    }
    return operations;
}

void SetPendingOperations(RegistryTree& tree, const std::vector<PendingOperation>& operations) {
    // The key is created even when the call only removes the value.
    RegKey& key = tree.localMachine.EnsurePath(FollowCurrentControlSet(tree, kSessionManagerKey));
    if (operations.empty()) {
        key.RemoveValue(kPendingOperationsValue);
        return;
    }
    RegValue value;
    value.name = std::string(kPendingOperationsValue);
    value.type = kRegMultiSz;
    for (const PendingOperation& op : operations) {
        for (const std::string* text : {&op.source, &op.target}) {
            value.data.insert(value.data.end(), text->begin(), text->end());
            value.data.push_back(0);
        }
    }
    value.data.push_back(0);
    key.SetValue(std::move(value));
}

std::string_view WithoutNtPrefix(std::string_view path) {
    return path.starts_with(kNtPathPrefix) ? path.substr(kNtPathPrefix.size()) : path;
}

} // namespace platform
