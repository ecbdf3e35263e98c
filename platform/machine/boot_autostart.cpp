// What starts with Windows: services whose key is still there, and the programs of the
// machine-wide Run and RunServices keys.
#include <algorithm>

#include "platform/machine/boot_steps.h"

namespace platform::boot {
namespace {

// Read below localMachine, and only under ControlSet001.
constexpr std::string_view kServicesKey = "SYSTEM\\ControlSet001\\Services";
// Only the machine-wide keys, walked in this order: Run before RunServices.
constexpr std::string_view kAutostartKeys[] = {
    "Software\\Microsoft\\Windows\\CurrentVersion\\Run",
    "Software\\Microsoft\\Windows\\CurrentVersion\\RunServices",
};

// The first environment entry whose name matches without regard to case; the view points into the
// profile.
std::optional<std::string_view> Variable(const Profile& profile, std::string_view name) {
    for (const auto& [n, value] : profile.environment) {
        if (EqualsNoCase(n, name)) return std::string_view(value);
    }
    return std::nullopt;
}

// %NAME% of a defined variable replaced; unknown names stay as written.
std::string Expanded(const Profile& profile, std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const std::size_t open = text.find('%');
        const std::size_t close = open == std::string_view::npos ? open : text.find('%', open + 1);
        if (close == std::string_view::npos) break;
        const auto value = Variable(profile, text.substr(open + 1, close - open - 1));
        out += text.substr(0, open);
        out += value ? *value : text.substr(open, close - open + 1);
        text.remove_prefix(close + 1);
    }
    return out + std::string(text);
}

// A string value's text without its terminating zeros; other types start nothing.
std::optional<std::string> CommandText(const RegValue& value) {
    if (value.type != kRegSz && value.type != kRegExpandSz) return std::nullopt;
    std::string text(value.data.begin(), value.data.end());
    const std::size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}

// Folders and paths ending in a separator do not count; the answer is Resolve's Windows form of
// the path, not the text asked for.
std::optional<std::string> ExistingFile(const Machine& machine, const std::string& path) {
    const ResolvedPath r = machine.Resolve(path);
    if (r.exists && !r.isDirectory && !r.trailingSeparator) return r.win;
    return std::nullopt;
}

// One candidate program name: as a full path, below the Windows directory's drive root, or
// in the Windows and system directories; with ".exe" added when it has no extension.
std::optional<std::string> FindProgram(const Machine& machine, std::string name) {
    if (name.empty()) return std::nullopt;
    const std::string_view base = ImageBaseName(name);
    std::vector<std::string> forms = {name};
    // Only the last component is checked for a dot, so "C:\dir.x\prog" is also tried as
    // "C:\dir.x\prog.exe".
    if (base.find('.') == std::string_view::npos) forms.push_back(name + ".exe");
    const Profile& p = machine.profile();
    for (const std::string& form : forms) {
        std::vector<std::string> places;
        // "C:..." is taken as it stands; "\x.exe" gets the drive of the Windows directory, e.g.
        // "C:\x.exe"; a bare name is tried in the Windows directory, then in the system directory.
        if (form.size() > 1 && form[1] == ':') {
            places = {form};
        } else if (form.front() == '\\') {
            places = {p.windowsDir.substr(0, 2) + form};
        } else {
            places = {p.windowsDir + "\\" + form, p.systemDir + "\\" + form};
        }
        for (const std::string& place : places) {
            if (auto found = ExistingFile(machine, place)) return found;
        }
    }
    return std::nullopt;
}

// A failed StartProcess ends the caller's walk through SW_TRY; on success the line reads "started
// <id> <image> (<why>)".
Result<void> Start(Machine& machine, const std::string& image, const std::string& service, BootReport& report,
                   const std::string& why) {
    MachineProcess process;
    process.image = image;
    process.service = service;
    auto id = machine.StartProcess(process);
    if (!id) return Fail(id.error());
    report.lines.push_back("started " + std::to_string(*id) + " " + image + " (" + why + ")");
    return {};
}

// Four little-endian bytes: 02 00 00 00 gives 2. Any other type, or fewer than four bytes, gives
// nullopt.
std::optional<win::DWORD> DwordValue(const RegKey& key, std::string_view name) {
    const RegValue* v = key.FindValue(name);
    if (!v || v->type != kRegDword || v->data.size() < 4) return std::nullopt;
    return static_cast<win::DWORD>(v->data[0] | (v->data[1] << 8) | (v->data[2] << 16) |
                                   (static_cast<win::DWORD>(v->data[3]) << 24));
}

} // namespace

// Variables are expanded and leading blanks and tabs removed first; a text of only blanks ends up
// empty and finds nothing. A quoted program is the text between the quotes, or to the end when the
// closing quote is missing.
std::optional<std::string> ProgramOfCommand(const Machine& machine, std::string_view command) {
    std::string text = Expanded(machine.profile(), command);
    text.erase(0, std::min(text.find_first_not_of(" \t"), text.size()));
    if (text.starts_with('"')) {
        const std::size_t close = text.find('"', 1);
        return FindProgram(machine, text.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    }
    // "C:\Program Files\x.exe /run": "C:\Program", then "C:\Program Files\x.exe", ...
    for (std::size_t blank = text.find(' ');; blank = text.find(' ', blank + 1)) {
        if (auto found = FindProgram(machine, text.substr(0, blank))) return found;
        // That last try was the whole text.
        if (blank == std::string::npos) return std::nullopt;
    }
}

// Found services are collected first and the configuration is changed afterwards, so the Updates
// never alter the list being walked.
Result<void> StartServices(Machine& machine, BootReport& report) {
    const RegKey* services = machine.registry().localMachine.FindPath(kServicesKey);
    std::vector<std::string> gone;
    std::vector<std::pair<std::string, std::string>> starts; // service, image
    for (const MachineService& s : machine.services()) {
        // Without a services key at all, every service counts as gone.
        const RegKey* key = services ? services->FindSubkey(s.name) : nullptr;
        if (!key) {
            gone.push_back(s.name);
            continue;
        }
        // Start 0 to 2: started with Windows; 3 on demand, 4 disabled.
        if (DwordValue(*key, "Start").value_or(2) > 2) continue;
        const RegValue* imagePath = key->FindValue("ImagePath");
        auto command = imagePath ? CommandText(*imagePath) : std::nullopt;
        // A service without a string ImagePath keeps its entry but stays stopped.
        if (!command) continue;
        std::string path = *command;
        // "\SystemRoot\" has 12 characters; substr(11) keeps its last backslash, so
        // "\SystemRoot\x.sys" becomes windowsDir + "\x.sys".
        if (StartsWithNoCase(path, "\\SystemRoot\\")) path = machine.profile().windowsDir + path.substr(11);
        // A service whose file is not found stays stopped, as StopAllProcesses left it.
        if (auto image = ProgramOfCommand(machine, path)) starts.emplace_back(s.name, *image);
    }
    if (!gone.empty()) {
        for (const std::string& name : gone) report.lines.push_back("service " + name + " is gone (its key was deleted)");
        SW_TRY(machine.Update([&](MachineConfig& c) {
            std::erase_if(c.services, [&](const MachineService& s) {
                return std::any_of(gone.begin(), gone.end(), [&](const std::string& g) { return g == s.name; });
            });
        }));
    }
    // Each service is marked Running before its process starts; the process carries the service's
    // name.
    for (const auto& start : starts) {
        const std::string& name = start.first;
        SW_TRY(machine.Update([&](MachineConfig& c) {
            for (MachineService& s : c.services) {
                if (s.name == name) s.state = ServiceState::Running;
            }
        }));
        SW_TRY(Start(machine, start.second, name, report, "service " + name));
    }
    return {};
}

// Values come in the key's order; values that are not strings and commands naming no existing file
// are skipped without a report line. The reason reads like "Run: <value name>".
Result<void> StartAutostartPrograms(Machine& machine, BootReport& report) {
    for (const std::string_view keyPath : kAutostartKeys) {
        const RegKey* key = machine.registry().localMachine.FindPath(keyPath);
        if (!key) continue;
        const std::string keyName(ImageBaseName(keyPath));
        // Copied: starting a process writes the machine, not the registry, but keep the walk
        // independent of anything the starts do.
        const std::vector<RegValue> values = key->values();
        for (const RegValue& value : values) {
            const auto command = CommandText(value);
            if (!command) continue;
            const auto image = ProgramOfCommand(machine, *command);
            if (!image) continue;
            SW_TRY(Start(machine, *image, "", report, keyName + ": " + value.name));
        }
    }
    return {};
}

} // namespace platform::boot
