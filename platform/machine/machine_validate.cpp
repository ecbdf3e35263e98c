// The checks of a machine's settings beyond the syntax of machine.json: how the fields fit
// together, and (ValidateOnHost) that the host folders they name are there.
#include <set>

#include "platform/machine/hive_settings.h"
#include "platform/machine/machine_json.h"
#include "platform/machine/process_table_json.h"
#include "platform/machine/resolve.h"
#include "platform/machine/win_path.h"

namespace platform {
namespace {

Error Bad(const std::string& field, const std::string& what) {
    return Fail(std::string(kMachineFile) + ": " + field + ": " + what);
}

// A linear search over the drive list; letters are compared exactly, so 'c' does not match a drive
// 'C'.
bool HasDrive(const MachineConfig& config, char letter) {
    for (const Drive& d : config.drives) {
        if (d.letter == letter) return true;
    }
    return false;
}

// A full path on a drive of the machine.
Result<void> CheckPath(const MachineConfig& config, const std::string& field, const std::string& path) {
    // Only the drive letter is checked against the machine; the rest of the path need not exist.
    const ParsedWinPath parsed = ParseWinPath(path);
    if (parsed.error) return Bad(field, "\"" + path + "\" is not a full Windows path (like C:\\dir)");
    if (!HasDrive(config, parsed.path.drive)) {
        return Bad(field, "\"" + path + "\" is on " + std::string(1, parsed.path.drive) +
                              ":, which is not a drive of the machine");
    }
    return {};
}

// Accepts "Se", at least one more character, then "Privilege", all ASCII letters:
// "SeDebugPrivilege" passes, while "SePrivilege" (11 characters, not more than head and tail
// together) and "Se_Debug_Privilege" fail.
bool IsPrivilegeName(const std::string& name) {
    constexpr std::string_view kHead = "Se", kTail = "Privilege";
    if (name.size() <= kHead.size() + kTail.size()) return false;
    if (name.compare(0, kHead.size(), kHead) != 0) return false;
    if (name.compare(name.size() - kTail.size(), kTail.size(), kTail) != 0) return false;
    for (const char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}

} // namespace

// Stops at the first problem, so one run reports one error. Drives are checked first because every
// later path check looks their letters up in config.drives.
Result<void> ValidateConfig(const MachineConfig& config) {
    std::set<char> letters;
    for (std::size_t i = 0; i < config.drives.size(); ++i) {
        const Drive& d = config.drives[i];
        const std::string where = "drives[" + std::to_string(i) + "]";
        // Only upper-case letters count; a lower-case 'c' is rejected here.
        if (d.letter < 'A' || d.letter > 'Z') return Bad(where + ".letter", "is not a drive letter (A to Z)");
        if (!letters.insert(d.letter).second) {
            return Bad(where + ".letter", std::string(1, d.letter) + ": is defined twice");
        }
        const bool mayBeEmpty = d.type == DriveType::Removable || d.type == DriveType::Cdrom;
        if (d.hostFolder.empty() && !mayBeEmpty) {
            return Bad(where + ".folder", "missing (only a removable or CD-ROM drive may be empty)");
        }
    }
    const Profile& p = config.profile;
    SW_TRY(CheckPath(config, "profile.windowsDirectory", p.windowsDir));
    SW_TRY(CheckPath(config, "profile.systemDirectory", p.systemDir));
    SW_TRY(CheckPath(config, "profile.tempDirectory", p.tempDir));
    if (p.version && p.version->servicePack.size() > 127) {
        return Bad("profile.version.servicePack", "longer than 127 characters");
    }
    // Compared without regard to case, so "Path" and "PATH" in one profile are a duplicate.
    std::set<std::string, LessNoCase> names;
    for (const auto& [name, value] : p.environment) {
        const std::string field = "profile.environment." + name;
        // A name must be non-empty and hold no '=' or '%'; values are not checked.
        if (name.empty() || name.find('=') != std::string::npos || name.find('%') != std::string::npos) {
            return Bad(field, "is not a variable name (empty, or holds = or %)");
        }
        if (!names.insert(name).second) {
            return Bad(field, "is defined twice (names are compared without regard to case)");
        }
    }
    for (const auto& [path, bits] : config.attributes) {
        SW_TRY(CheckPath(config, "attributes[\"" + path + "\"]", path));
    }
    for (std::size_t i = 0; i < config.locks.size(); ++i) {
        SW_TRY(CheckPath(config, "locks[" + std::to_string(i) + "].path", config.locks[i].path));
    }
    // Unlike environment names, privilege names are compared with case, so "SeDebugPrivilege" and
    // "SedebugPrivilege" both pass and are not a duplicate.
    std::set<std::string> privileges;
    for (std::size_t i = 0; i < config.privileges.size(); ++i) {
        const std::string& name = config.privileges[i];
        const std::string field = "privileges[" + std::to_string(i) + "]";
        if (!IsPrivilegeName(name)) return Bad(field, "\"" + name + "\" is not a privilege name (like SeDebugPrivilege)");
        if (!privileges.insert(name).second) return Bad(field, "\"" + name + "\" is named twice");
    }
    // Hive settings and the process table are checked last; the process table check also looks up
    // drive letters and service names.
    SW_TRY(ValidateHiveSettings(config));
    return ValidateProcessTable(config);
}

// Checks against the host file system, apart from ValidateConfig: drive folders must be existing
// directories, and the Windows and system directories must resolve through the drives to folders;
// the temp directory is not checked here.
Result<void> ValidateOnHost(const MachineConfig& config) {
    for (std::size_t i = 0; i < config.drives.size(); ++i) {
        const Drive& d = config.drives[i];
        if (d.hostFolder.empty()) continue;
        std::error_code ec;
        // The error_code form turns a missing or unreadable path into false instead of an
        // exception, so both are reported as not a folder.
        if (!std::filesystem::is_directory(d.hostFolder, ec)) {
            return Bad("drives[" + std::to_string(i) + "].folder",
                       "\"" + d.hostFolder.string() + "\" is not a folder");
        }
    }
    const std::pair<const char*, const std::string*> dirs[] = {
        {"profile.windowsDirectory", &config.profile.windowsDir},
        {"profile.systemDirectory", &config.profile.systemDir}};
    for (const auto& [field, path] : dirs) {
        const ResolvedPath r = ResolvePath(config.drives, *path);
        if (!r.isDirectory) return Bad(field, *path + " is not a folder of the machine");
    }
    return ValidateHivesOnHost(config);
}

} // namespace platform
