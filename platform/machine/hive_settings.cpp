/*
 * Reads, writes and checks the machine's hive map (registry key to Windows path of a hive file)
 * and its attached flag. ReadHiveSettings clears both fields before reading, so a root without
 * them leaves an empty map and false; WriteHiveSettings writes nothing in that same case, so a
 * default config adds no keys to the file. ValidateHiveSettings checks only the text: the key's
 * form, repeated keys, and a full Windows path on one of the configured drives.
 * ValidateHivesOnHost then asks the host whether each file is there, and every failure names its
 * field through HiveField.
 */
#include "platform/machine/hive_settings.h"

#include "platform/machine/json_fields.h"
#include "platform/machine/resolve.h"
#include "platform/machine/win_path.h"
#include "platform/registry/hive_set.h"

#include <set>

namespace platform {

using namespace jsonfields;

std::string HiveField(const std::string& key) {
    return "hives[" + Quoted(key) + "]";
}

Result<void> ReadHiveSettings(const Json& root, MachineConfig& config) {
    config.hives.clear();
    if (root.contains("hives")) {
        const Json& hives = root["hives"];
        if (!hives.is_object()) return Bad("hives", "must be an object (registry key -> hive file)");
        for (const auto& item : hives.items()) {
            if (!item.value().is_string()) return Bad(HiveField(item.key()), "must be a text");
            // An ordered_json object yields its items in the file's order, so the list follows
            // that order.
            config.hives.emplace_back(item.key(), item.value().get<std::string>());
        }
    }
    config.attached = false;
    if (root.contains("attached")) {
        if (!root["attached"].is_boolean()) return Bad("attached", "must be true or false");
        config.attached = root["attached"].get<bool>();
    }
    return {};
}

void WriteHiveSettings(const MachineConfig& config, Json& root) {
    if (config.hives.empty() && !config.attached) return;
    Json hives = Json::object();
    for (const auto& [key, file] : config.hives) hives[key] = file;
    root["hives"] = hives;
    root["attached"] = config.attached;
}

Result<void> ValidateHiveSettings(const MachineConfig& config) {
    std::set<std::string, LessNoCase> keys;
    for (const auto& [key, file] : config.hives) {
        const std::string field = HiveField(key);
        if (!ParseHiveKey(key)) return Bad(field, "not a key a hive can hold (" + std::string(kHiveKeyRule) + ")");
        // A key counts as named twice when the LessNoCase ordering finds it equal to a key already
        // inserted.
        if (!keys.insert(key).second) return Bad(field, "named twice");
        const ParsedWinPath parsed = ParseWinPath(file);
        if (parsed.error) return Bad(field, Quoted(file) + " is not a full Windows path (like C:\\dir\\file)");
        bool onDrive = false;
        // The parsed drive letter is compared as it stands with each configured drive's letter.
        for (const Drive& d : config.drives) onDrive = onDrive || d.letter == parsed.path.drive;
        if (!onDrive) {
            return Bad(field, Quoted(file) + " is on " + std::string(1, parsed.path.drive) +
                                  ":, which is not a drive of the machine");
        }
    }
    return {};
}

Result<void> ValidateHivesOnHost(const MachineConfig& config) {
    for (const auto& [key, file] : config.hives) {
        const ResolvedPath r = ResolvePath(config.drives, file);
        // A path that resolves to a folder fails just as a missing one does.
        if (!r.exists || r.isDirectory) return Bad(HiveField(key), file + " is not a file of the machine");
    }
    return {};
}

} // namespace platform
