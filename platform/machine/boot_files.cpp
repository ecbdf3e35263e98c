// The file operations of a start: the pending operations, wininit.ini, and the deletions
// and moves they ask for.
#include "platform/machine/boot_steps.h"
#include "platform/machine/folder_listing.h"
#include "platform/machine/pending_operations.h"
#include "platform/machine/quarantine.h"
#include "platform/support/host_file.h"
#include "platform/support/text.h"

#include <filesystem>

namespace platform::boot {
namespace {

// "[rename]" and its entries "target=source"; the target NUL deletes the source.
struct RenameEntry {
    std::string target;
    std::string source;
};

// A '\r' is stripped only at the end, so lines ending in CRLF read like LF lines.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Any line beginning '[' opens a section. Lines outside [rename] or without '=' are skipped, and
// duplicates are kept in file order. Example: "NUL=C:\x.exe" gives target "NUL" and source
// "C:\x.exe".
std::vector<RenameEntry> RenameSection(std::string_view text) {
    std::vector<RenameEntry> entries;
    bool inRename = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        // A last line without '\n' is read as well.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.starts_with("[")) {
            inRename = StartsWithNoCase(line, "[rename]");
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!inRename || eq == std::string_view::npos) continue;
        entries.push_back({std::string(Trimmed(line.substr(0, eq))), std::string(Trimmed(line.substr(eq + 1)))});
    }
    return entries;
}

// "deleted C:\x" or "could not delete C:\x (not found)".
void Note(BootReport& report, const Result<void>& done, bool move, const std::string& what) {
    if (done) {
        report.lines.push_back((move ? "moved " : "deleted ") + what);
    } else {
        report.lines.push_back((move ? "could not move " : "could not delete ") + what + " (" + done.error() + ")");
    }
}

} // namespace

// A drive root is refused. std::filesystem::remove takes a file or an empty folder only. The
// entry's attributes are forgotten only after it is removed, and NoteFolderChange runs whether or
// not the removal succeeded.
Result<void> DeleteEntry(Machine& machine, std::string_view winPath, QuarantineOperation operation) {
    const ResolvedPath r = machine.Resolve(winPath);
    if (!r.exists || r.isRoot) return Fail("not found");
    // A file that cannot be kept stays where it is: the restart loses nothing.
    if (auto kept = KeepInQuarantine(machine, r, operation); !kept) {
        return Fail("no copy in the quarantine: " + kept.error());
    }
    std::error_code ec;
    std::filesystem::remove(r.host, ec); // a folder goes only when it is empty
    NoteFolderChange();
    if (ec) return Fail(ec.message());
    return machine.ForgetAttributes(r);
}

Result<void> MoveEntry(Machine& machine, std::string_view from, std::string_view to, bool replace) {
    const ResolvedPath source = machine.Resolve(from);
    if (!source.exists || source.isRoot) return Fail("not found");
    const ResolvedPath target = machine.Resolve(to);
    if (!target.ok() || !target.parentExists) return Fail("no folder for the new name");
    // A target that resolves to the source's own host entry is not deleted first; any other
    // existing target needs replace, must not be a folder, and goes through the quarantine.
    if (target.exists && target.host != source.host) {
        if (!replace || target.isDirectory) return Fail("the new name exists");
        SW_TRY(DeleteEntry(machine, to, QuarantineOperation::ReplaceAtStart));
    }
    std::error_code ec;
    std::filesystem::rename(source.host, target.host, ec);
    NoteFolderChange();
    if (ec) return Fail(ec.message());
    // The target is resolved again because it exists only now.
    return machine.MoveAttributes(source, machine.Resolve(to));
}

// A failed operation is only noted and the next one goes ahead. The list is then cleared and the
// registry saved, so failed operations are dropped rather than kept. An empty list leaves the
// registry unwritten.
Result<void> CarryOutPendingOperations(Machine& machine, BootReport& report) {
    const std::vector<PendingOperation> operations = PendingOperations(machine.registry());
    if (operations.empty()) return {};
    for (const PendingOperation& op : operations) {
        const std::string source(WithoutNtPrefix(op.source));
        if (op.target.empty()) {
            Note(report, DeleteEntry(machine, source), false, source);
            continue;
        }
        // A '!' in front of the target lets the move replace an existing file.
        const bool replace = op.target.starts_with('!');
        const std::string target(WithoutNtPrefix(std::string_view(op.target).substr(replace ? 1 : 0)));
        Note(report, MoveEntry(machine, source, target, replace), true, source + " to " + target);
    }
    SetPendingOperations(machine.registry(), {});
    return machine.SaveRegistry();
}

// With no wininit.ini nothing happens. A read failure stops before any entry is carried out, while
// failures of single entries are only noted.
Result<void> CarryOutWininit(Machine& machine, BootReport& report) {
    const std::string file = machine.profile().windowsDir + "\\wininit.ini";
    const ResolvedPath r = machine.Resolve(file);
    if (!r.exists || r.isDirectory) return {};
    auto text = ReadHostFile(r.host);
    if (!text) return Fail(text.error());
    for (const RenameEntry& e : RenameSection(*text)) {
        if (EqualsNoCase(e.target, "NUL")) {
            Note(report, DeleteEntry(machine, e.source), false, e.source);
        } else {
            Note(report, MoveEntry(machine, e.source, e.target, true), true, e.source + " to " + e.target);
        }
    }
    // Windows 9x keeps the processed file as wininit.bak, so it is not carried out twice.
    const std::string bak = machine.profile().windowsDir + "\\wininit.bak";
    // An older wininit.bak is replaced, by way of the quarantine; if this move fails, the step
    // fails.
    SW_TRY(MoveEntry(machine, file, bak, true));
    report.lines.push_back("renamed " + file + " to wininit.bak");
    return {};
}

} // namespace platform::boot
