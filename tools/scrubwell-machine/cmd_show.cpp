/*
 * Prints a readable dump of one machine. RunShow first writes its configuration in a fixed order,
 * one section per heading. ShowProcessTable then adds the running processes, services and pending
 * file operations. ShowRegistry ends the dump with the whole registry as regedit 5 text.
 */
#include <algorithm>

#include "platform/machine/attribute_names.h"
#include "platform/machine/pending_operations.h"
#include "platform/registry/reg_file.h"
#include "platform/support/utf16.h"
#include "tools/scrubwell-machine/command.h"

namespace tools {
namespace {

std::string VersionText(const platform::Machine& m) {
    // An undetermined family has no version answer, so the text says so instead of showing
    // numbers.
    if (m.profile().family == platform::Family::Undetermined) return "the version query fails";
    const platform::OsVersion v = m.version();
    std::string text = "platform " + std::to_string(v.platformId) + ", version " + std::to_string(v.major) +
                       "." + std::to_string(v.minor) + ", build " + std::to_string(v.build & 0xFFFF);
    if (!v.servicePack.empty()) text += ", " + v.servicePack;
    return text;
}

std::string FolderText(const std::filesystem::path& folder, const std::filesystem::path& machine) {
    if (folder.empty()) return "(no medium)";
    const std::filesystem::path relative = folder.lexically_relative(machine);
    // A folder inside the machine folder prints relative with forward slashes, for example
    // drives/C. A folder outside it, which gives a path starting with .., or one that cannot be
    // made relative prints in full.
    return (!relative.empty() && *relative.begin() != "..") ? relative.generic_string() : folder.string();
}

void ShowRegistry(platform::Machine& m, std::ostream& out) {
    // The export is UTF-16LE. It is converted to UTF-8 and stripped of carriage returns so lines
    // end in \n alone.
    std::string text = platform::Utf16LeToUtf8(platform::ExportRegFile(m.registry(), platform::RegFormat::Regedit5));
    std::erase(text, '\r');
    out << text;
}

// One line per process ("  264  C:\x.exe  protected  service evil"), per service and per
// pending file operation.
void ShowProcessTable(platform::Machine& m, std::ostream& out) {
    out << "processes\n";
    for (const platform::MachineProcess& p : m.processes()) {
        out << "  " << p.id << "  " << p.image;
        if (p.program) out << "  (the program)";
        if (p.protectedProcess) out << "  protected";
        if (p.unkillable) out << "  unkillable";
        if (!p.service.empty()) out << "  service " << p.service;
        out << "\n";
    }
    out << "services\n";
    for (const platform::MachineService& s : m.services()) {
        out << "  " << s.name << "  " << platform::ServiceStateName(s.state) << ", stops " << platform::StopsText(s);
        // The count of answers left is shown only for a stop-pending service whose stop rule is a
        // number of answers.
        if (s.state == platform::ServiceState::StopPending && s.stops == platform::ServiceStops::After) {
            out << " (" << s.pendingAnswers << " left)";
        }
        out << "\n";
    }
    out << "pending file operations\n";
    for (const platform::PendingOperation& op : platform::PendingOperations(m.registry())) {
        // An empty target marks a delete; otherwise the entry is a move, and only the source has
        // its NT prefix removed.
        if (op.target.empty()) {
            out << "  delete " << platform::WithoutNtPrefix(op.source) << "\n";
        } else {
            out << "  move " << platform::WithoutNtPrefix(op.source) << " to " << op.target << "\n";
        }
    }
    if (m.config().tokenDenied) out << "token       the program cannot open its token\n";
}

} // namespace

Result<void> RunShow(Args args, std::ostream& out) {
    if (args.size() != 1) return UsageError(FindCommandOrDie("show"));
    auto loaded = LoadMachine(args[0]);
    if (!loaded) return platform::Fail(loaded.error());
    platform::Machine& m = **loaded;
    const platform::Profile& p = m.profile();
    out << "machine     " << m.folder().string() << "\n"
        << "family      " << platform::FamilyName(p.family) << " (" << VersionText(m) << ")\n"
        << "windows     " << p.windowsDir << "\n"
        << "system      " << p.systemDir << "\n"
        << "temp        " << p.tempDir << "\n"
        << "screen      " << m.screen().width << " x " << m.screen().height << ", " << m.screen().dpi << " dpi\n"
        << "privileges ";
    for (const std::string& name : m.privileges()) out << " " << name;
    // "(none)" stands in for an empty privilege list.
    out << (m.privileges().empty() ? " (none)\n" : "\n") << "environment\n";
    for (const auto& [name, value] : p.environment) out << "  " << name << "=" << value << "\n";
    out << "drives\n";
    for (const platform::Drive& d : m.drives()) {
        std::string type = platform::DriveTypeName(d.type);
        // The type name is padded to at least 10 characters so the folder column lines up; longer
        // names push it right.
        type.resize(std::max<std::size_t>(type.size(), 10), ' ');
        out << "  " << d.letter << ":  " << type << FolderText(d.hostFolder, m.folder()) << "\n";
    }
    // The hives section appears when hives are listed or the machine is attached, so an attached
    // machine shows the heading even with no hives.
    if (!m.config().hives.empty() || m.config().attached) {
        out << "hives" << (m.config().attached ? "       (an attached installation at rest)" : "") << "\n";
        for (const auto& [key, file] : m.config().hives) out << "  " << key << "  " << file << "\n";
    }
    out << "attributes\n";
    for (const auto& [path, bits] : m.config().attributes) {
        out << "  " << path << " ";
        for (const std::string& name : platform::AttributeNames(bits)) out << " " << name;
        out << "\n";
    }
    out << "locks\n";
    for (const platform::FileLock& lock : m.locks()) {
        out << "  " << lock.path << "  " << platform::LockKindName(lock.kind);
        // A lock whose process is 0 prints no owner.
        if (lock.process) out << "  process " << lock.process;
        out << "\n";
    }
    ShowProcessTable(m, out);
    out << "registry\n";
    ShowRegistry(m, out);
    return {};
}

} // namespace tools
