// attach: a machine folder for a Windows installation at rest, whose C: drive is a host
// folder (a mounted partition, a copied disk). Its registry is the installation's own hive
// files; nothing under the folder is written here, the hives are only read.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/machine/installation.h"
#include "platform/machine/machine_json.h"
#include "platform/registry/control_set.h"
#include "platform/registry/hive_file.h"
#include "platform/registry/reg_file.h"
#include "platform/support/host_file.h"
#include "platform/support/text.h"
#include "tools/scrubwell-machine/command.h"

namespace tools {
namespace {

namespace fs = std::filesystem;
using platform::Fail;

// Compares after ASCII uppercasing, so only ASCII letters fold. Lengths must match first.
bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return platform::AsciiUpper(x) == platform::AsciiUpper(y);
           });
}

// The entry of `folder` named `name` without regard to case (the exact name first).
std::optional<fs::path> Entry(const fs::path& folder, std::string_view name) {
    std::error_code ec;
    if (fs::exists(folder / name, ec)) return folder / name;
    // A listing error ends the search and gives nullopt. When several entries match without case,
    // the first one the listing yields wins.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (SameNoCase(it->path().filename().string(), name)) return it->path();
    }
    return std::nullopt;
}

// Only a directory counts. If the entry matching the name is a file, the result is nullopt and no
// other match is searched for.
std::optional<fs::path> Folder(const fs::path& folder, std::string_view name) {
    auto found = Entry(folder, name);
    std::error_code ec;
    return found && fs::is_directory(*found, ec) ? found : std::nullopt;
}

// Only a regular file counts, with the same single-match rule as Folder.
std::optional<fs::path> File(const fs::path& folder, std::string_view name) {
    auto found = Entry(folder, name);
    std::error_code ec;
    return found && fs::is_regular_file(*found, ec) ? found : std::nullopt;
}

// "C:\WINDOWS\system32" for a host path below the drive's folder, names as on disk.
std::string WinPath(const fs::path& root, const fs::path& host) {
    std::string path = "C:";
    // lexically_relative gives "." when host equals root, and that part is dropped, so the drive
    // folder itself yields "C:\".
    for (const fs::path& part : host.lexically_relative(root)) {
        if (part != ".") path += "\\" + part.string();
    }
    return path.size() == 2 ? "C:\\" : path;
}

// The profiles Windows makes for itself, never the person's own.
bool IsSystemProfile(std::string_view name) {
    for (const char* own : {"All Users", "Default User", "Default", "Public", "LocalService",
                            "NetworkService", "Default.migrated"}) {
        if (SameNoCase(name, own)) return true;
    }
    return false;
}

struct UserProfile {
    std::string name;
    fs::path folder;
    fs::path hive;
};

// Searches both "Documents and Settings" and "Users", and counts only folders that hold an
// NTUSER.DAT. The result is sorted by name, so the choice and the names listed in messages do not
// depend on directory order.
std::vector<UserProfile> UserProfiles(const fs::path& root) {
    std::vector<UserProfile> users;
    for (const char* base : {"Documents and Settings", "Users"}) {
        const auto profiles = Folder(root, base);
        if (!profiles) continue;
        std::error_code ec;
        for (fs::directory_iterator it(*profiles, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_directory(ec)) continue;
            const auto hive = File(it->path(), "NTUSER.DAT");
            if (hive) users.push_back({it->path().filename().string(), it->path(), *hive});
        }
    }
    std::sort(users.begin(), users.end(),
              [](const UserProfile& a, const UserProfile& b) { return a.name < b.name; });
    return users;
}

Result<UserProfile> ChooseUser(const fs::path& root, const std::optional<std::string>& wanted) {
    const std::vector<UserProfile> all = UserProfiles(root);
    std::vector<UserProfile> people;
    std::string names;
    for (const UserProfile& u : all) {
        // A --user match wins even for a system profile, because it is checked before the system
        // filter. Names match without case.
        if (wanted && SameNoCase(u.name, *wanted)) return u;
        if (IsSystemProfile(u.name)) continue;
        people.push_back(u);
        names += (names.empty() ? "" : ", ") + u.name;
    }
    // names lists only non-system profiles, so the message can say "none" even when system
    // profiles exist.
    if (wanted) {
        return Fail(root.string() + ": no user " + *wanted + " with an NTUSER.DAT (users: " +
                    (names.empty() ? "none" : names) + ")");
    }
    // Without --user, the result is the single non-system profile. Zero or several of them fail.
    if (people.size() == 1) return people.front();
    if (people.empty()) {
        return Fail(root.string() + ": no user profile with an NTUSER.DAT under Documents and "
                                    "Settings or Users");
    }
    return Fail(root.string() + ": several users (" + names + "): choose one with --user NAME");
}

// Returns the value's bytes up to the first NUL, dropping the terminator and anything after it. An
// absent key, an absent value or a non-string type gives an empty string.
std::string Text(const platform::RegKey* key, std::string_view name) {
    const platform::RegValue* value = key ? key->FindValue(name) : nullptr;
    if (!value || !platform::IsStringType(value->type)) return {};
    std::string text(value->data.begin(), value->data.end());
    text.resize(std::strlen(text.c_str()));
    return text;
}

// %NAME% replaced from `env` (names without regard to case); unknown names stay as written.
std::string Expand(std::string_view text, const std::vector<std::pair<std::string, std::string>>& env) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // A % with no closing % is copied as it is, so "a%b" stays "a%b".
        const std::size_t end = text[i] == '%' ? text.find('%', i + 1) : std::string_view::npos;
        if (end == std::string_view::npos) {
            out += text[i++];
            continue;
        }
        // For "%SystemRoot%\Temp" the name is SystemRoot. "%%" gives an empty name, which only an
        // entry with an empty name could match.
        const std::string_view name = text.substr(i + 1, end - i - 1);
        const auto found = std::find_if(env.begin(), env.end(),
                                        [&](const auto& v) { return SameNoCase(v.first, name); });
        if (found == env.end()) {
            out += text.substr(i, end - i + 1);
        } else {
            out += found->second;
        }
        // Scanning resumes after the closing %, so substituted text is never expanded a second
        // time.
        i = end + 1;
    }
    return out;
}

// Replaces the value of the first entry that matches without case and keeps that entry's spelling.
// Otherwise it appends, so entries keep the order of their first appearance.
void SetEnv(std::vector<std::pair<std::string, std::string>>& env, const std::string& name,
            const std::string& value) {
    for (auto& [n, v] : env) {
        if (SameNoCase(n, name)) {
            v = value;
            return;
        }
    }
    env.emplace_back(name, value);
}

Result<platform::Family> FamilyOf(const std::string& version, const fs::path& hive) {
    // atoi reads the leading number, so "5.1" gives 5, while an empty or non-numeric version gives
    // 0 and fails.
    const int major = std::atoi(version.c_str());
    if (major == 4) return platform::Family::Nt4;
    if (major == 5) return platform::Family::Nt5;
    if (major >= 6) return platform::Family::Nt6;
    return Fail(hive.string() + ": Windows NT\\CurrentVersion names no version of the NT family "
                                "(CurrentVersion \"" + version + "\")");
}

struct Installation {
    fs::path windows, system, config, software, systemHive;
    UserProfile user;
};

// Checks run in order: root is a folder, a WINDOWS folder (or else WINNT) exists, the install is
// not 9x, both hives exist, and a user can be chosen. The first failure is returned.
Result<Installation> FindInstallation(const fs::path& root, const std::optional<std::string>& user) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return Fail(root.string() + ": not a folder");
    Installation found;
    auto windows = Folder(root, "WINDOWS");
    if (!windows) windows = Folder(root, "WINNT");
    if (!windows) {
        return Fail(root.string() + ": holds no Windows installation (no WINDOWS or WINNT folder)");
    }
    found.windows = *windows;
    // A SYSTEM.DAT or USER.DAT in the Windows folder marks a 9x install, which is refused even if
    // hive files exist as well.
    if (File(found.windows, "SYSTEM.DAT") || File(found.windows, "USER.DAT")) {
        return Fail(root.string() + ": a Windows 9x installation (its registry is SYSTEM.DAT and "
                                    "USER.DAT, not hive files): attaching one is not supported");
    }
    const auto system = Folder(found.windows, "system32");
    const auto config = system ? Folder(*system, "config") : std::nullopt;
    const auto software = config ? File(*config, "software") : std::nullopt;
    const auto systemHive = config ? File(*config, "system") : std::nullopt;
    if (!software || !systemHive) {
        return Fail(root.string() + ": no registry hives in " + found.windows.filename().string() +
                    "\\system32\\config (software and system)");
    }
    found.system = *system;
    found.config = *config;
    found.software = *software;
    found.systemHive = *systemHive;
    auto chosen = ChooseUser(root, user);
    if (!chosen) return Fail(chosen.error());
    found.user = std::move(*chosen);
    return found;
}

// All three hives are read first, so an unreadable one fails before any config is built.
Result<platform::MachineConfig> ConfigFor(const fs::path& root, const Installation& inst) {
    auto software = platform::ReadHive(inst.software);
    if (!software) return Fail(software.error());
    auto userHive = platform::ReadHive(inst.user.hive);
    if (!userHive) return Fail(userHive.error());
    auto systemHive = platform::ReadHive(inst.systemHive);
    if (!systemHive) return Fail(systemHive.error());
    const platform::RegKey* nt = software->FindPath("Microsoft\\Windows NT\\CurrentVersion");
    const std::string version = Text(nt, "CurrentVersion");
    // The family comes from the software hive's CurrentVersion. A missing key or value gives empty
    // text, which FamilyOf rejects.
    auto family = FamilyOf(version, inst.software);
    if (!family) return Fail(family.error());

    platform::MachineConfig config;
    config.profile = platform::StandardProfile(*family);
    platform::Profile& p = config.profile;
    platform::OsVersion v = platform::DefaultVersion(*family);
    const std::size_t dot = version.find('.');
    // "5.1" gives major 5 and minor 1, while "6" alone gives minor 0.
    v.major = static_cast<win::DWORD>(std::atoi(version.c_str()));
    v.minor = dot == std::string::npos ? 0 : static_cast<win::DWORD>(std::atoi(version.c_str() + dot + 1));
    // Windows 10 and later keep CurrentVersion at "6.3" and give their own numbers beside it.
    for (const auto& [name, target] : {std::pair{"CurrentMajorVersionNumber", &v.major},
                                       std::pair{"CurrentMinorVersionNumber", &v.minor}}) {
        const platform::RegValue* number = nt ? nt->FindValue(name) : nullptr;
        // Only a 4-byte DWORD replaces the number, copied as stored. A value of any other type or
        // size is ignored.
        if (number && number->type == platform::kRegDword && number->data.size() == 4) {
            std::memcpy(target, number->data.data(), 4);
        }
    }
    if (const std::string build = Text(nt, "CurrentBuildNumber"); !build.empty()) {
        v.build = static_cast<win::DWORD>(std::atoi(build.c_str()));
    }
    // The service-pack text is cut to at most 127 characters.
    v.servicePack = Text(nt, "CSDVersion").substr(0, 127);
    p.version = v;
    p.windowsDir = WinPath(root, inst.windows);
    p.systemDir = WinPath(root, inst.system);
    const std::string userFolder = WinPath(root, inst.user.folder);
    const std::string programFiles =
        Text(software->FindPath("Microsoft\\Windows\\CurrentVersion"), "ProgramFilesDir");

    auto& env = p.environment;
    // The temporary folder is the user's own, when the hive names one.
    std::erase_if(env, [](const auto& v) { return SameNoCase(v.first, "TEMP") || SameNoCase(v.first, "TMP"); });
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"ComSpec", p.systemDir + "\\cmd.exe"},
             {"Path", p.systemDir + ";" + p.windowsDir},
             {"SystemRoot", p.windowsDir},
             {"windir", p.windowsDir},
             {"USERNAME", inst.user.name},
             {"USERPROFILE", userFolder}}) {
        // These values replace the standard profile's defaults with the installation's own paths
        // and user.
        SetEnv(env, name, value);
    }
    if (!programFiles.empty()) SetEnv(env, "ProgramFiles", programFiles);
    // The machine's variables, then the user's own (TEMP, TMP, ...) over them, each expanded
    // with what is known so far, as Windows builds a logged-on user's environment.
    const platform::RegKey* controlSet = nullptr;
    // The current control set is resolved from the system hive. Without it, the computer name and
    // the machine variables are skipped.
    if (const auto target = platform::CurrentControlSetTarget(*systemHive)) {
        controlSet = systemHive->FindSubkey(*target);
    }
    const platform::RegKey* control = controlSet ? controlSet->FindSubkey("Control") : nullptr;
    if (const std::string name = Text(control ? control->FindPath("ComputerName\\ComputerName") : nullptr,
                                      "ComputerName");
        !name.empty()) {
        SetEnv(env, "COMPUTERNAME", name);
    }
    const platform::RegKey* machineVariables =
        control ? control->FindPath("Session Manager\\Environment") : nullptr;
    const platform::RegKey* userVariables = userHive->FindSubkey("Environment");
    // Machine variables are applied before user ones, so a user TEMP overrides the machine's. Each
    // value is expanded against env as it stands, so a %USERPROFILE% in a user value uses the
    // folder set above.
    for (const platform::RegKey* variables : {machineVariables, userVariables}) {
        if (!variables) continue;
        for (const platform::RegValue& value : variables->values()) {
            // Non-string values and the unnamed default value are skipped.
            if (!platform::IsStringType(value.type) || value.name.empty()) continue;
            SetEnv(env, value.name, Expand(Text(variables, value.name), env));
        }
    }
    const auto windowsTemp = Folder(inst.windows, "Temp");
    // The default temporary folder is the Windows Temp folder as spelled on disk, or windowsDir
    // plus "\Temp" when that folder is absent.
    p.tempDir = windowsTemp ? WinPath(root, *windowsTemp) : p.windowsDir + "\\Temp";
    for (const auto& [name, value] : env) {
        // SetEnv keeps one TEMP entry. It is taken only if it looks like a drive path of at least
        // three characters, such as "C:\x", so a value left with an unknown %NAME% at its start is
        // not.
        if (SameNoCase(name, "TEMP") && value.size() > 2 && value[1] == ':') p.tempDir = value;
    }
    // TEMP and TMP both end up naming the chosen folder.
    SetEnv(env, "TEMP", p.tempDir);
    SetEnv(env, "TMP", p.tempDir);

    // Drive C maps to the host root, made absolute and normalised.
    config.drives.push_back({'C', platform::DriveType::Fixed, fs::absolute(root).lexically_normal()});
    config.privileges = platform::StandardPrivileges(*family);
    // Hive locations are recorded as Windows paths on C:, with names as they appear on disk.
    config.hives = {{"HKEY_LOCAL_MACHINE\\SOFTWARE", WinPath(root, inst.software)},
                    {"HKEY_LOCAL_MACHINE\\SYSTEM", WinPath(root, inst.systemHive)},
                    {"HKEY_CURRENT_USER", WinPath(root, inst.user.hive)}};
    config.attached = true;
    return config;
}

} // namespace

Result<void> RunAttach(Args args, std::ostream& out) {
    const Command& self = FindCommandOrDie("attach");
    std::optional<std::string> user;
    // Accepts exactly "DIR ROOT" or "DIR ROOT --user NAME", with the option last.
    if (args.size() == 4 && args[2] == "--user") {
        user = args[3];
    } else if (args.size() != 2) {
        return UsageError(self);
    }
    const fs::path dir = args[0];
    const fs::path root = fs::absolute(args[1]).lexically_normal();
    std::error_code ec;
    // An absent or empty folder is accepted. An error from exists reads as absent.
    if (fs::exists(dir, ec) && !fs::is_empty(dir, ec)) {
        return Fail(dir.string() + ": exists and is not empty (attach makes a new machine folder)");
    }
    auto inst = FindInstallation(root, user);
    if (!inst) return Fail(inst.error());
    auto config = ConfigFor(root, *inst);
    if (!config) return Fail(config.error());
    // Validation runs before anything is created, so a failing installation leaves no folder
    // behind.
    SW_TRY(platform::ValidateConfig(*config));
    SW_TRY(platform::ValidateOnHost(*config));

    fs::create_directories(dir, ec);
    if (ec) return Fail(dir.string() + ": cannot make the folder (" + ec.message() + ")");
    const fs::path folder = fs::absolute(dir).lexically_normal();
    // The registry file is written with no keys, and the config names the attached hives.
    SW_TRY(platform::WriteFileAtomically(folder / platform::kRegistryFile,
                                         platform::ExportRegFile({}, platform::RegFormat::Regedit5)));
    SW_TRY(platform::WriteFileAtomically(folder / platform::kMachineFile,
                                         platform::WriteMachineJson(*config, folder)));
    // What the machine will see: loading it reads every hive once more, as a run will.
    auto machine = LoadMachine(dir.string());
    // A failure here is returned after the folder and its files have already been written.
    if (!machine) return Fail(machine.error());
    const platform::Profile& p = (*machine)->profile();
    const platform::OsVersion v = (*machine)->version();
    out << "attached " << root.string() << " as " << platform::FamilyName(p.family) << " "
        << v.major << "." << v.minor << " build " << v.build
        << (v.servicePack.empty() ? "" : " " + v.servicePack) << ", user " << inst->user.name
        << "\n";
    // Lists each mounted key beside its hive path.
    for (const auto& [key, file] : config->hives) out << "  " << key << "  " << file << "\n";
    return {};
}

} // namespace tools
