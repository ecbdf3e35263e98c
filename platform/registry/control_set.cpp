/*
 * Resolves the CurrentControlSet link in paths below HKEY_LOCAL_MACHINE by rewriting that one path
 * part to the ControlSetNNN name taken from SYSTEM\Select\Current. The text form splits the path,
 * rewrites it with the parts form and joins it again.
 */
#include "platform/registry/control_set.h"

#include "platform/registry/code_page.h"

#include <cstdio>
#include <cstring>

namespace platform {

std::optional<std::string> CurrentControlSetTarget(const RegKey& system) {
    // A real CurrentControlSet key is used as it is, never redirected.
    if (system.FindSubkey(kCurrentControlSet)) return std::nullopt;
    const RegKey* select = system.FindSubkey("Select");
    const RegValue* current = select ? select->FindValue("Current") : nullptr;
    if (!current || current->type != kRegDword || current->data.size() != 4) return std::nullopt;
    std::uint32_t n = 0;
    std::memcpy(&n, current->data.data(), 4); // little-endian, as the machine runs
    // Only 1..999 fit the three-digit name: Current = 2 gives ControlSet002.
    if (n < 1 || n > 999) return std::nullopt;
    char name[16];
    std::snprintf(name, sizeof name, "ControlSet%03u", static_cast<unsigned>(n));
    return std::string(name);
}

void FollowCurrentControlSet(const RegistryTree& tree, const RegKey* parent,
                             std::vector<std::string>& parts) {
    const RegKey* system = tree.localMachine.FindSubkey("SYSTEM");
    if (!system || !parent) return;
    std::size_t at = 0;
    // Below HKEY_LOCAL_MACHINE the link is the second part, and below SYSTEM it is the first. Any
    // other parent is left alone.
    if (parent == &tree.localMachine) {
        if (parts.size() < 2 || !codepage::EqualNoCase(parts[0], "SYSTEM")) return;
        at = 1;
    } else if (parent != system || parts.empty()) {
        return;
    }
    if (!codepage::EqualNoCase(parts[at], kCurrentControlSet)) return;
    if (auto target = CurrentControlSetTarget(*system)) parts[at] = std::move(*target);
}

std::string FollowCurrentControlSet(const RegistryTree& tree, std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        // Empty parts from doubled, leading or trailing backslashes are dropped, so the joined
        // result loses them.
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    FollowCurrentControlSet(tree, &tree.localMachine, parts);
    std::string joined;
    for (const std::string& part : parts) joined += (joined.empty() ? "" : "\\") + part;
    return joined;
}

} // namespace platform
