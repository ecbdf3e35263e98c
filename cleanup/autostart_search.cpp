// CleanAutostartKey: the search through one autostart key's values.
#include "cleanup/autostart_cleanup.h"
#include "cleanup/autostart_rules.h"
#include "cleanup/command_program.h"
#include "cleanup/registry_lines.h"
#include "cleanup/registry_values.h"
#include "engine/entry_point_check.h"
#include "platform/registry/win_registry.h"
#include "state/notifications.h"
#include "state/scan_state.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr win::DWORD ValueNameChars = 16383; // the longest value name the registry allows

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return lower;
}

// Keeps a value name for the next infected file. A name longer than the field holds is not
// kept: cut, it would name another value (or none), and a later search would delete that.
void RememberValueName(const char* name) {
    if (std::strlen(name) < scanState.autostartValueName.capacity()) {
        scanState.autostartValueName.Set(name);
    }
}

} // namespace

void CleanAutostartKey(win::HKEY root, const char* keyPath) {
    win::HKEY key = nullptr;
    if (win::RegOpenKeyExA(root, keyPath, 0, win::KEY_READ, &key) != win::ERROR_SUCCESS) return;
    win::DWORD values = 0;
    if (win::RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                              nullptr, nullptr, nullptr, nullptr) != win::ERROR_SUCCESS) {
        values = 0;
    }
    const std::string filePath = Lower(scanState.examinedFilePath.view());
    std::vector<char> name(ValueNameChars + 1);
    win::DWORD deletedCount = 0;
    for (win::DWORD i = 0; i < values; ++i) {
        name[0] = '\0';
        win::DWORD nameChars = static_cast<win::DWORD>(name.size());
        if (win::RegEnumValueA(key, i - deletedCount, name.data(), &nameChars, nullptr, nullptr,
                               nullptr, nullptr) != win::ERROR_SUCCESS) {
            continue;
        }
        if (filePath.find('\\') == std::string::npos) break;
        std::string raw;
        win::DWORD type = win::REG_NONE;
        if (!ReadRegistryValue(root, keyPath, name.data(), raw, &type)) continue;
        // Windows starts only string values; data of any other type starts nothing.
        if (type != win::REG_SZ && type != win::REG_EXPAND_SZ) continue;
        const std::string data =
            Lower(std::string_view(raw.c_str(), strnlen(raw.c_str(), raw.size())));
        const std::string expansion = Lower(ExpandEnvironment(data));
        if (expansion.empty()) continue;

        switch (MatchAutostartCommand(data, expansion, filePath)) {
        case AutostartRule::NameDelete:
            if (DeleteRegistryValue(root, keyPath, name.data())) {
                RememberValueName(name.data());
                ++deletedCount;
                ReportRegistryRemoval(EntryPointThreatName);
            } else {
                ReportRegistryRemoveFailed(EntryPointThreatName);
            }
            break;
        case AutostartRule::Path:
            RememberValueName(name.data()); // before the deletion, whatever its outcome
            if (DeleteRegistryValue(root, keyPath, name.data())) {
                ReportRegistryRemoval(EntryPointThreatName);
                ++deletedCount;
            } else {
                ReportRegistryRemoveFailed(EntryPointThreatName);
            }
            break;
        case AutostartRule::NameKeep:
        case AutostartRule::None:
            break;
        }
    }
    win::RegCloseKey(key);
}
