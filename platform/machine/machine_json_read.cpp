// Reading machine.json: the JSON syntax, the type and range of each field.
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <limits>
#include <optional>
#include <set>
#include <vector>

#include "platform/kernel/win_files.h"
#include "platform/machine/attribute_names.h"
#include "platform/machine/hive_settings.h"
#include "platform/machine/json_fields.h"
#include "platform/machine/json_text.h"
#include "platform/machine/machine_json.h"
#include "platform/machine/process_table_json.h"

namespace platform {
namespace {

using namespace jsonfields;

// Starts from the family's default, so fields that are left out keep it. For example, {"build":
// 2195} under nt5 gives 5.1 build 2195 with "Service Pack 3".
Result<OsVersion> ReadVersion(const Json& v, Family family) {
    const std::string where = "profile.version";
    SW_TRY(KnownKeys(v, where, {"platformId", "major", "minor", "build", "servicePack"}));
    OsVersion version = DefaultVersion(family);
    struct NumberField {
        const char* key;
        win::DWORD* target;
    } fields[] = {{"platformId", &version.platformId},
                  {"major", &version.major},
                  {"minor", &version.minor},
                  {"build", &version.build}};
    for (const auto& f : fields) {
        if (!v.contains(f.key)) continue;
        // The range 0 to 0xFFFFFFFF covers exactly a DWORD, so the cast below cannot lose bits.
        auto n = Integer(v[f.key], Child(where, f.key), 0, 0xFFFFFFFFLL);
        if (!n) return Fail(n.error());
        *f.target = static_cast<win::DWORD>(*n);
    }
    if (v.contains("servicePack")) {
        auto text = String(v, where, "servicePack");
        if (!text) return Fail(text.error());
        // The limit matches the 127 characters OsVersion allows for szCSDVersion. size() counts
        // bytes.
        if (text->size() > 127) return Bad(Child(where, "servicePack"), "longer than 127 characters");
        version.servicePack = *text;
    }
    return version;
}

Result<void> ReadProfile(const Json& p, Profile& profile) {
    SW_TRY(KnownKeys(p, "profile", {"family", "version", "windowsDirectory", "systemDirectory",
                                    "tempDirectory", "environment"}));
    // Family is read first because ReadVersion takes its defaults from it.
    auto family = String(p, "profile", "family");
    if (!family) return Fail(family.error());
    const auto parsed = ParseFamily(*family);
    if (!parsed) {
        return Bad("profile.family", "unknown family " + Quoted(*family) +
                                         " (9x, nt4, nt5, nt6, other or undetermined)");
    }
    profile.family = *parsed;
    if (p.contains("version")) {
        auto version = ReadVersion(p["version"], profile.family);
        if (!version) return Fail(version.error());
        profile.version = *version;
    }
    struct DirField {
        const char* key;
        std::string* target;
    } dirs[] = {{"windowsDirectory", &profile.windowsDir},
                {"systemDirectory", &profile.systemDir},
                {"tempDirectory", &profile.tempDir}};
    // Unlike version and environment, these keys are read without a contains check.
    for (const auto& d : dirs) {
        auto text = String(p, "profile", d.key);
        if (!text) return Fail(text.error());
        *d.target = *text;
    }
    // Cleared so that entries already in the Profile passed in do not stay next to the file's
    // entries.
    profile.environment.clear();
    if (p.contains("environment")) {
        const Json& env = p["environment"];
        if (!env.is_object()) return Bad("profile.environment", "must be an object");
        for (const auto& item : env.items()) {
            if (!item.value().is_string()) {
                // The field is named with the variable's name after a dot, for example
                // profile.environment.PATH.
                return Bad("profile.environment." + item.key(), "must be a text");
            }
            profile.environment.emplace_back(item.key(), item.value().get<std::string>());
        }
    }
    return {};
}

Result<void> ReadDrives(const Json& list, const std::filesystem::path& folder,
                        std::vector<Drive>& drives) {
    if (!list.is_array()) return Bad("drives", "must be a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Every message from this entry names its index, for example drives[1].type.
        const std::string where = "drives[" + std::to_string(i) + "]";
        const Json& d = list[i];
        SW_TRY(KnownKeys(d, where, {"letter", "type", "folder"}));
        Drive drive;
        auto letter = String(d, where, "letter");
        if (!letter) return Fail(letter.error());
        const std::string l = *letter;
        // Accepts "d" or "d:" in either case and refuses "", "CD" and "1:". The size test comes
        // first, so l[0] is read only when it exists.
        const bool oneLetter = (l.size() == 1 || (l.size() == 2 && l[1] == ':')) &&
                               AsciiUpper(l[0]) >= 'A' && AsciiUpper(l[0]) <= 'Z';
        if (!oneLetter) return Bad(where + ".letter", Quoted(l) + " is not a drive letter (A to Z)");
        drive.letter = AsciiUpper(l[0]);
        auto type = String(d, where, "type");
        if (!type) return Fail(type.error());
        const auto parsedType = ParseDriveType(*type);
        if (!parsedType) {
            return Bad(where + ".type", "unknown drive type " + Quoted(*type) +
                                            " (fixed, removable, cdrom, remote or ramdisk)");
        }
        drive.type = *parsedType;
        // An absent or null folder leaves hostFolder empty, which means no medium in the drive. An
        // empty string is refused rather than taken as that.
        if (d.contains("folder") && !d["folder"].is_null()) {
            auto host = String(d, where, "folder");
            if (!host) return Fail(host.error());
            if (host->empty()) return Bad(where + ".folder", "is empty");
            const std::filesystem::path path(*host);
            // A relative folder is taken below the machine folder; for example, "drives/C" under
            // /m becomes /m/drives/C.
            drive.hostFolder = (path.is_absolute() ? path : folder / path).lexically_normal();
        }
        drives.push_back(std::move(drive));
    }
    return {};
}

Result<void> ReadAttributes(const Json& map, AttributeMap& attributes) {
    if (!map.is_object()) return Bad("attributes", "must be an object");
    for (const auto& item : map.items()) {
        const std::string where = "attributes[" + Quoted(item.key()) + "]";
        if (!item.value().is_array()) return Bad(where, "must be a list of attribute names");
        // Named attributes are OR'ed together, so an empty list stores 0.
        win::DWORD bits = 0;
        for (const Json& name : item.value()) {
            const auto bit = name.is_string() ? ParseAttributeName(name.get<std::string>())
                                              : std::nullopt;
            if (!bit) {
                // dump() shows the offending value as JSON, so a number or an object is quoted as
                // written.
                return Bad(where, "unknown attribute " + name.dump() + " (" +
                                      AttributeNameList() + ")");
            }
            bits |= *bit;
        }
        // AttributeMap compares keys without regard to case, so "C:\a" after "c:\A" is refused
        // here rather than silently replacing it.
        if (!attributes.emplace(item.key(), bits).second) {
            return Bad(where, "named twice (names are compared without regard to case)");
        }
    }
    return {};
}

Result<void> ReadLocks(const Json& list, std::vector<FileLock>& locks) {
    if (!list.is_array()) return Bad("locks", "must be a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = "locks[" + std::to_string(i) + "]";
        const Json& l = list[i];
        SW_TRY(KnownKeys(l, where, {"path", "kind", "process"}));
        FileLock lock;
        auto path = String(l, where, "path");
        if (!path) return Fail(path.error());
        lock.path = *path;
        auto kind = String(l, where, "kind");
        if (!kind) return Fail(kind.error());
        const auto parsed = ParseLockKind(*kind);
        if (!parsed) return Bad(where + ".kind", "unknown lock kind " + Quoted(*kind) + " (exclusive or read)");
        lock.kind = *parsed;
        // Without "process" the lock keeps 0, that is, it is held from outside the machine.
        if (l.contains("process")) {
            auto pid = Integer(l["process"], where + ".process", 0, 0xFFFFFFFFLL);
            if (!pid) return Fail(pid.error());
            lock.process = static_cast<win::DWORD>(*pid);
        }
        locks.push_back(std::move(lock));
    }
    return {};
}

Result<void> ReadPrivileges(const Json& list, std::vector<std::string>& privileges) {
    if (!list.is_array()) return Bad("privileges", "must be a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string()) return Bad("privileges[" + std::to_string(i) + "]", "must be a text");
        // Privileges are kept in the order given; this function does not look for duplicates.
        privileges.push_back(list[i].get<std::string>());
    }
    return {};
}

Result<void> ReadScreen(const Json& s, ScreenSettings& screen) {
    SW_TRY(KnownKeys(s, "screen", {"width", "height", "dpi"}));
    struct Field {
        const char* key;
        int* target;
        long long low, high;
    } fields[] = {{"width", &screen.width, 160, 16384},
                  {"height", &screen.height, 120, 16384},
                  {"dpi", &screen.dpi, 48, 768}};
    // Each screen field is optional and keeps its default when absent. For example, a width of 100
    // is refused because the lowest allowed is 160.
    for (const auto& f : fields) {
        if (!s.contains(f.key)) continue;
        auto n = Integer(s[f.key], Child("screen", f.key), f.low, f.high);
        if (!n) return Fail(n.error());
        *f.target = static_cast<int>(*n);
    }
    return {};
}

} // namespace

Result<MachineConfig> ParseMachineJson(std::string_view text, const std::filesystem::path& folder) {
    auto parsed = ParseJsonText(text, kMachineFile);
    if (!parsed) return Fail(parsed.error());
    Json root = std::move(*parsed);
    // Every section is read in a fixed order, and each SW_TRY returns at the first fault, so a bad
    // file yields exactly one message.
    SW_TRY(KnownKeys(root, "", {"format", "profile", "drives", "attributes", "locks",
                                "privileges", "screen", "processes", "services", "tokenDenied",
                                "quarantine", "hives", "attached"}));
    if (root.contains("format")) {
        // The only accepted format is 1; leaving it out is allowed.
        auto format = Integer(root["format"], "format", 1, 1);
        if (!format) return Fail(format.error());
    }
    MachineConfig config;
    if (!root.contains("profile")) return Bad("profile", "missing");
    SW_TRY(ReadProfile(root["profile"], config.profile));
    if (!root.contains("drives")) return Bad("drives", "missing");
    SW_TRY(ReadDrives(root["drives"], folder, config.drives));
    if (root.contains("attributes")) SW_TRY(ReadAttributes(root["attributes"], config.attributes));
    if (root.contains("locks")) SW_TRY(ReadLocks(root["locks"], config.locks));
    if (root.contains("privileges")) SW_TRY(ReadPrivileges(root["privileges"], config.privileges));
    if (root.contains("screen")) SW_TRY(ReadScreen(root["screen"], config.screen));
    SW_TRY(ReadProcessSections(root, config));
    if (root.contains("quarantine")) {
        if (!root["quarantine"].is_boolean()) return Bad("quarantine", "must be true or false");
        config.quarantine = root["quarantine"].get<bool>();
    }
    SW_TRY(ReadHiveSettings(root, config));
    // This is the same check Update runs, so a loaded file and an in-memory edit are held to the
    // same cross-field rules.
    SW_TRY(ValidateConfig(config));
    return config;
}

} // namespace platform
