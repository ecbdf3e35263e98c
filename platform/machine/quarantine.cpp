/*
 * Keeps a copy of a file being deleted or replaced in a quarantine folder under the machine
 * folder, lists it in a manifest with its path, size, SHA-256, attributes, time and operation, and
 * can put a copy back or empty the folder. KeepInQuarantine writes the copy before the manifest
 * that names it, and RestoreFromQuarantine removes a copy only after writing a manifest without
 * its entry, so the manifest does not list an item whose copy this code has not yet written or has
 * already removed.
 */
#include "platform/machine/quarantine.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <system_error>

#include "platform/machine/folder_listing.h"
#include "platform/machine/quarantine_manifest.h"
#include "platform/support/host_file.h"
#include "platform/support/sha256.h"

namespace platform {
namespace {

std::filesystem::path FolderOf(const std::filesystem::path& machineFolder) {
    return machineFolder / kQuarantineFolder;
}

// The host's time: the machine's clock counts ticks since an arbitrary start, which would tell a
// person restoring a file nothing.
std::string UtcNow() {
    // The format gives "YYYY-MM-DDTHH:MM:SSZ", 20 characters, which fits the 32-byte buffer with
    // its terminating NUL; gmtime_r is the POSIX reentrant form.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// The manifest's next id, passed over while a copy of that name exists: a copy left by a crash
// before its entry was written is never overwritten.
std::uint64_t NextId(const std::filesystem::path& folder, const QuarantineManifest& manifest) {
    // Example: with nextId 5 and a copy for 5 already present, the item gets id 6.
    std::uint64_t next = manifest.nextId;
    std::error_code ec;
    while (std::filesystem::exists(folder / QuarantineCopyName(next), ec)) ++next;
    return next;
}

Result<QuarantineManifest> ReadManifest(const std::filesystem::path& folder) {
    const std::filesystem::path manifest = folder / kQuarantineManifest;
    std::error_code ec;
    // No manifest yet means an empty quarantine, not an error.
    if (!std::filesystem::exists(manifest, ec)) return QuarantineManifest{};
    auto text = ReadHostFile(manifest);
    if (!text) return Fail(text.error());
    return ParseQuarantineManifest(*text);
}

// A quarantine inside a drive would be scanned: its copies would be found, deleted and kept
// again, without end. Such a machine keeps nothing, and so deletes nothing, until its
// quarantine is turned off or its folder moved out of the drive.
Result<void> OutsideEveryDrive(const Machine& machine, const std::filesystem::path& folder) {
    std::error_code ec;
    // Both paths are made canonical before comparing, so the same folder spelled two ways compares
    // equal; a relative path not starting with ".." means the quarantine lies inside the drive.
    const std::filesystem::path quarantine = std::filesystem::weakly_canonical(folder, ec);
    for (const Drive& drive : machine.drives()) {
        if (drive.hostFolder.empty()) continue;
        const std::filesystem::path root = std::filesystem::weakly_canonical(drive.hostFolder, ec);
        const std::filesystem::path inside = quarantine.lexically_relative(root);
        if (!inside.empty() && *inside.begin() != "..") {
            return Fail(std::string(kQuarantineFolder) + ": lies inside drive " + std::string(1, drive.letter) +
                        ": of the machine, where the scan would meet its copies");
        }
    }
    return {};
}

Result<void> WriteManifest(const std::filesystem::path& folder, const QuarantineManifest& manifest,
                           Durability durability) {
    return WriteFileAtomically(folder / kQuarantineManifest, WriteQuarantineManifest(manifest), durability);
}

} // namespace

const char* QuarantineOperationName(QuarantineOperation operation) {
    switch (operation) {
    case QuarantineOperation::Delete: return "delete";
    case QuarantineOperation::Replace: return "replace";
    case QuarantineOperation::DeleteAtStart: return "delete at start";
    case QuarantineOperation::ReplaceAtStart: return "replace at start";
    }
    return "delete";
}

Result<std::vector<QuarantineItem>> QuarantineItems(const std::filesystem::path& machineFolder) {
    auto manifest = ReadManifest(FolderOf(machineFolder));
    if (!manifest) return Fail(manifest.error());
    return std::move(manifest->items);
}

Result<void> KeepInQuarantine(Machine& machine, const ResolvedPath& file, QuarantineOperation operation) {
    // Returns success without keeping anything when quarantine is off, the file does not exist or
    // it is a folder, so callers can call this before every deletion.
    if (!machine.config().quarantine || !file.exists || file.isDirectory) return {};
    const std::filesystem::path folder = FolderOf(machine.folder());
    SW_TRY(OutsideEveryDrive(machine, folder));
    auto manifest = ReadManifest(folder);
    if (!manifest) return Fail(manifest.error());
    auto bytes = ReadHostFile(file.host);
    if (!bytes) return Fail(bytes.error());
    std::error_code ec;
    // The folder is made only now, after the manifest and the file were read, so a failure above
    // leaves no empty folder behind.
    std::filesystem::create_directories(folder, ec);
    if (ec) return Fail(std::string(kQuarantineFolder) + ": cannot make the folder (" + ec.message() + ")");

    QuarantineItem item;
    item.id = NextId(folder, *manifest);
    item.path = file.win;
    item.size = bytes->size();
    item.sha256 = Sha256Hex(*bytes);
    // Prefers the attributes recorded before the program's first change over the current ones.
    const auto& before = machine.run().attributesBefore;
    const auto changed = before.find(file.win);
    item.attributes = changed != before.end() ? changed->second : machine.AttributesOf(file);
    item.time = UtcNow();
    item.operation = QuarantineOperationName(operation);
    const std::filesystem::path copy = folder / QuarantineCopyName(item.id);
    // The copy is written before the manifest: a crash between them leaves an unlisted copy, which
    // NextId then steps over.
    SW_TRY(WriteFileAtomically(copy, *bytes, machine.durability()));
    manifest->items.push_back(item);
    // nextId moves past the id used, even if NextId skipped ahead, so the next item does not test
    // the skipped names again.
    manifest->nextId = item.id + 1;
    if (auto written = WriteManifest(folder, *manifest, machine.durability()); !written) {
        std::filesystem::remove(copy, ec); // no entry names it: it would only take room
        return written;
    }
    return {};
}

Result<std::string> RestoreFromQuarantine(Machine& machine, std::uint64_t id) {
    const std::filesystem::path folder = FolderOf(machine.folder());
    auto manifest = ReadManifest(folder);
    if (!manifest) return Fail(manifest.error());
    std::vector<QuarantineItem>& items = manifest->items;
    const auto it = std::find_if(items.begin(), items.end(), [&](const QuarantineItem& i) { return i.id == id; });
    if (it == items.end()) return Fail("no item " + std::to_string(id) + " in the quarantine");
    const QuarantineItem item = *it;
    // The item's Windows path is resolved with the drives the machine has now, which may differ
    // from when it was kept.
    const ResolvedPath target = machine.Resolve(item.path);
    if (!target.ok()) return Fail(item.path + ": not a path on a drive of the machine now");
    if (target.exists) {
        return Fail(item.path + ": a " + std::string(target.isDirectory ? "folder" : "file") +
                    " stands there now; item " + std::to_string(id) + " is not restored over it");
    }
    auto bytes = ReadHostFile(folder / QuarantineCopyName(id));
    if (!bytes) return Fail(bytes.error());
    // Size and SHA-256 are both compared with the manifest; a mismatch leaves the item and its
    // copy in place.
    if (bytes->size() != item.size || Sha256Hex(*bytes) != item.sha256) {
        return Fail("item " + std::to_string(id) + ": the kept copy is damaged (its SHA-256 differs); not restored");
    }
    // File, then attributes, then manifest, then copy: the entry leaves the manifest only once the
    // file is back.
    SW_TRY(machine.PutFile(item.path, *bytes));
    NoteFolderChange();
    SW_TRY(machine.SetAttributes(machine.Resolve(item.path), item.attributes));
    items.erase(it);
    SW_TRY(WriteManifest(folder, *manifest, machine.durability()));
    std::error_code ec;
    // The copy is removed last and a failure is ignored; an unlisted copy only takes room and is
    // cleared by PurgeQuarantine.
    std::filesystem::remove(folder / QuarantineCopyName(id), ec);
    return item.path;
}

Result<void> PurgeQuarantine(const Machine& machine) {
    const std::filesystem::path folder = FolderOf(machine.folder());
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) return {};
    // A damaged manifest is emptied too: it would refuse every later deletion.
    auto read = ReadManifest(folder);
    // nextId is kept from a readable manifest, so ids given after a purge do not reuse earlier
    // ones.
    QuarantineManifest manifest = read ? std::move(*read) : QuarantineManifest{};
    manifest.items.clear();
    SW_TRY(WriteManifest(folder, manifest, machine.durability()));
    // Paths are gathered before any removal so the directory iteration does not run over entries
    // being deleted.
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().filename() != kQuarantineManifest) copies.push_back(entry.path());
    }
    for (const auto& copy : copies) std::filesystem::remove(copy, ec);
    return {};
}

} // namespace platform
