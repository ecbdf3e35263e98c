// What a cleaning left behind: trojan files on the fixed drives (by the built-in table), the
// processes that run one, and Run / RunServices values that start a trojan or a file that is
// gone. Run it after a restart (the program's own, or `boot`) to see what would come back.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/signature_table.h"
#include "tools/scrubwell-machine/command.h"
#include "tools/sigsample/sample_builder.h"

namespace tools {
namespace {

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The record name the table gives the file, or empty for a clean (or missing) file.
std::string ThreatOf(const std::filesystem::path& host) {
    std::ifstream in(host, std::ios::binary);
    if (!in) return {};
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const SignatureTable& table = SignatureTable::BuiltIn();
    const int record = sigsample::MatchImage(table, bytes);
    return record >= 0 ? std::string(table.Record(static_cast<std::size_t>(record)).name()) : std::string();
}

std::string Expand(const platform::Machine& m, const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t close = text[i] == '%' ? text.find('%', i + 1) : std::string::npos;
        if (close == std::string::npos) {
            out += text[i];
            continue;
        }
        const std::string name = Upper(text.substr(i + 1, close - i - 1));
        const auto& env = m.profile().environment;
        auto it = std::find_if(env.begin(), env.end(), [&](const auto& kv) { return Upper(kv.first) == name; });
        out += it != env.end() ? it->second : text.substr(i, close - i + 1);
        i = close;
    }
    return out;
}

// The file a command line starts: quotes and arguments dropped, variables expanded, a bare
// name taken from the system folder (where the loader finds it first).
std::string CommandFile(const platform::Machine& m, const std::string& command) {
    std::string file = Expand(m, command);
    if (!file.empty() && file.front() == '"') {
        file = file.substr(1, file.find('"', 1) - 1);
    } else if (const std::size_t exe = Upper(file).find(".EXE"); exe != std::string::npos) {
        file.resize(exe + 4);
    }
    if (file.find('\\') == std::string::npos) file = m.profile().systemDir + "\\" + file;
    return file;
}

int ListFiles(const platform::Machine& m, std::ostream& out) {
    int found = 0;
    for (const platform::Drive& drive : m.drives()) {
        if (drive.type != platform::DriveType::Fixed || drive.hostFolder.empty()) continue;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(drive.hostFolder))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            const std::string threat = ThreatOf(file);
            if (threat.empty()) continue;
            std::string win = std::string(1, drive.letter) + ":\\" + file.lexically_relative(drive.hostFolder).string();
            std::replace(win.begin(), win.end(), '/', '\\');
            out << "file        " << win << "  " << threat << "\n";
            ++found;
        }
    }
    return found;
}

int ListProcesses(const platform::Machine& m, std::ostream& out) {
    int found = 0;
    for (const platform::MachineProcess& p : m.processes()) {
        const platform::ResolvedPath image = m.Resolve(p.image);
        if (!image.exists || ThreatOf(image.host).empty()) continue;
        out << "process     " << p.id << "  " << p.image << "\n";
        ++found;
    }
    return found;
}

int ListAutostart(platform::Machine& m, std::ostream& out) {
    int found = 0;
    for (const char* key : {"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                            "Software\\Microsoft\\Windows\\CurrentVersion\\RunServices"}) {
        const platform::RegKey* k = m.registry().localMachine.FindPath(key);
        if (!k) continue;
        for (const platform::RegValue& v : k->values()) {
            std::string command(v.data.begin(), v.data.end());
            command = command.c_str(); // up to the terminating zero
            const platform::ResolvedPath file = m.Resolve(CommandFile(m, command));
            if (file.exists && ThreatOf(file.host).empty()) continue;
            out << "autostart   HKLM\\" << key << "  \"" << v.name << "\"=\"" << command << "\""
                << (file.exists ? "" : "  (file gone)") << "\n";
            ++found;
        }
    }
    return found;
}

} // namespace

Result<void> RunLeftovers(Args args, std::ostream& out) {
    if (args.size() != 1) return UsageError(FindCommandOrDie("leftovers"));
    auto machine = LoadMachine(args[0]);
    if (!machine) return platform::Fail(machine.error());
    platform::Machine& m = **machine;
    const int found = ListFiles(m, out) + ListProcesses(m, out) + ListAutostart(m, out);
    if (found == 0) out << "nothing left: no trojan file, no trojan process, no autostart value for one\n";
    return {};
}

} // namespace tools
