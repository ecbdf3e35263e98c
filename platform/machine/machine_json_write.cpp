// Writing machine.json: every section, in a fixed order, so that a diff of two machines
// shows only what changed.
#include <nlohmann/json.hpp>

#include "platform/machine/attribute_names.h"
#include "platform/machine/hive_settings.h"
#include "platform/machine/machine_json.h"
#include "platform/machine/process_table_json.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// A drive's host folder, relative and with forward slashes when it lies inside the machine folder,
// else as given: with machine /m, /m/drives/c gives "drives/c", but /data/c gives "../data/c",
// whose first part ".." keeps "/data/c". An empty result of lexically_relative also keeps the host
// path.
std::string FolderText(const std::filesystem::path& drive, const std::filesystem::path& machine) {
    const std::filesystem::path relative = drive.lexically_relative(machine);
    const bool inside = !relative.empty() && *relative.begin() != "..";
    return inside ? relative.generic_string() : drive.string();
}

Json ProfileJson(const Profile& p) {
    Json profile;
    profile["family"] = FamilyName(p.family);
    if (p.version) {
        profile["version"] = {{"platformId", p.version->platformId},
                              {"major", p.version->major},
                              {"minor", p.version->minor},
                              {"build", p.version->build},
                              {"servicePack", p.version->servicePack}};
    }
    profile["windowsDirectory"] = p.windowsDir;
    profile["systemDirectory"] = p.systemDir;
    profile["tempDirectory"] = p.tempDir;
    // Starts as an empty object, so a profile without variables writes "environment": {} rather
    // than null.
    Json env = Json::object();
    for (const auto& [name, value] : p.environment) env[name] = value;
    profile["environment"] = env;
    return profile;
}

} // namespace

std::string WriteMachineJson(const MachineConfig& config, const std::filesystem::path& folder) {
    // An ordered_json root keeps keys in insertion order, so the order of the steps below is the
    // order of the sections in the file.
    Json root;
    root["format"] = 1;
    root["profile"] = ProfileJson(config.profile);
    Json drives = Json::array();
    for (const Drive& d : config.drives) {
        Json drive = {{"letter", std::string(1, d.letter)}, {"type", DriveTypeName(d.type)}};
        // Only a drive with a host folder gets a "folder" key; validation lets only removable and
        // CD-ROM drives lack one.
        if (!d.hostFolder.empty()) drive["folder"] = FolderText(d.hostFolder, folder);
        drives.push_back(drive);
    }
    root["drives"] = drives;
    Json attributes = Json::object();
    for (const auto& [path, bits] : config.attributes) attributes[path] = AttributeNames(bits);
    root["attributes"] = attributes;
    Json locks = Json::array();
    for (const FileLock& l : config.locks) {
        Json lock = {{"path", l.path}, {"kind", LockKindName(l.kind)}};
        // A lock that belongs to no process (process 0) is written without the key.
        if (l.process) lock["process"] = l.process;
        locks.push_back(lock);
    }
    root["locks"] = locks;
    root["privileges"] = config.privileges;
    root["screen"] = {{"width", config.screen.width},
                      {"height", config.screen.height},
                      {"dpi", config.screen.dpi}};
    WriteProcessSections(config, root);
    if (!config.quarantine) root["quarantine"] = false;
    // Hive settings come last, after the process sections; moving a call here changes the key
    // order of every file written.
    WriteHiveSettings(config, root);
    // Names the program made may hold bytes of its code page that are not UTF-8.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace platform
