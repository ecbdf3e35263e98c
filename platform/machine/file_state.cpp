// What the machine keeps about files beyond the host's own: attributes other than the
// default and locks held by processes.
#include "platform/kernel/win_files.h"
#include "platform/machine/attribute_names.h"
#include "platform/machine/folder_listing.h"
#include "platform/machine/machine_state.h"
#include "platform/machine/win_path.h"
#include "platform/support/host_file.h"

#include <algorithm>

namespace platform {

win::DWORD Machine::AttributesOf(const ResolvedPath& path) const {
    return AttributesOf(path.win, path.isDirectory);
}

// Attributes are recorded only where they differ from the default: a file with no entry reads as
// ARCHIVE, a folder as DIRECTORY alone, and a folder's recorded bits are added to DIRECTORY.
win::DWORD Machine::AttributesOf(std::string_view winPath, bool isDirectory) const {
    const AttributeMap& map = state_->config.attributes;
    const auto it = map.find(winPath);
    if (isDirectory) {
        return win::FILE_ATTRIBUTE_DIRECTORY | (it == map.end() ? 0 : it->second);
    }
    return it == map.end() ? win::FILE_ATTRIBUTE_ARCHIVE : it->second;
}

Result<void> Machine::SetAttributes(const ResolvedPath& path, win::DWORD attributes) {
    // Only settable bits are kept. A file left with none becomes NORMAL, and folders never keep
    // NORMAL; e.g. 0 on a file stores NORMAL, while ARCHIVE on a file erases the entry because
    // that is the default.
    win::DWORD kept = SettableAttributes(attributes);
    if (path.isDirectory) kept &= ~win::FILE_ATTRIBUTE_NORMAL;
    if (!path.isDirectory && kept == 0) kept = win::FILE_ATTRIBUTE_NORMAL;
    const bool isDefault = path.isDirectory ? kept == 0 : kept == win::FILE_ATTRIBUTE_ARCHIVE;
    const AttributeMap& map = state_->config.attributes;
    const auto it = map.find(path.win);
    // Nothing is written when the map already agrees: no entry for a default, or an entry with the
    // same bits.
    if (isDefault ? it == map.end() : (it != map.end() && it->second == kept)) return {};
    return Update([&](MachineConfig& c) {
        if (isDefault) {
            c.attributes.erase(path.win);
        } else {
            c.attributes.erase(path.win); // keep the key's spelling as on disk now
            c.attributes.emplace(path.win, kept);
        }
    });
}

Result<void> Machine::ForgetAttributes(const ResolvedPath& path) {
    // An empty target drops the entries instead of renaming them.
    return MoveAttributes(path, ResolvedPath{});
}

// The entry of from and every entry below it move under to, e.g. from C:\A to C:\B turns key
// C:\A\x into C:\B\x; with no key at or below from, no update is made.
Result<void> Machine::MoveAttributes(const ResolvedPath& from, const ResolvedPath& to) {
    const AttributeMap& map = state_->config.attributes;
    const bool any = std::any_of(map.begin(), map.end(),
                                 [&](const auto& entry) { return IsAtOrBelow(entry.first, from.win); });
    if (!any) return {};
    return Update([&](MachineConfig& c) {
        AttributeMap moved;
        for (auto& [key, bits] : c.attributes) {
            if (!IsAtOrBelow(key, from.win)) {
                moved.emplace(key, bits);
            } else if (!to.win.empty()) {
                moved.emplace(to.win + key.substr(from.win.size()), bits);
            }
        }
        c.attributes = std::move(moved);
    });
}

// Resolves each lock's path once and caches its file id and host path in lockedFiles, index for
// index with locks(); a missing file gets an empty id and path. It does not run again until
// lockedFilesKnown is cleared.
void Machine::KnowLockedFiles() const {
    if (state_->lockedFilesKnown) return;
    state_->lockedFiles.clear();
    for (const FileLock& lock : locks()) {
        const ResolvedPath r = Resolve(lock.path);
        state_->lockedFiles.push_back(
            {r.exists ? r.id : FileId{}, r.exists ? r.host : std::filesystem::path{}});
    }
    state_->lockedFilesKnown = true;
}

// A lock lies on a file, not on one of its names: another name of the same file (a link,
// a folder reached through one) is held too.
std::optional<LockKind> Machine::LockOn(const ResolvedPath& path) const {
    KnowLockedFiles();
    const auto& files = state_->lockedFiles;
    std::optional<LockKind> strongest;
    for (std::size_t i = 0; i < locks().size(); ++i) {
        const FileLock& lock = locks()[i];
        const bool same =
            EqualsNoCase(lock.path, path.win) || (path.id.known() && files[i].id == path.id);
        if (!same) continue;
        // The first exclusive lock decides at once; otherwise a read lock gives Read, and no
        // matching lock gives nullopt.
        if (lock.kind == LockKind::Exclusive) return LockKind::Exclusive;
        strongest = LockKind::Read;
    }
    return strongest;
}

bool Machine::AnyLockBelow(const ResolvedPath& folder) const {
    KnowLockedFiles();
    const auto& files = state_->lockedFiles;
    // The trailing slash keeps a sibling such as /x/ab from counting as below /x/a.
    const std::string hostFolder = folder.host.string() + "/";
    for (std::size_t i = 0; i < locks().size(); ++i) {
        if (IsAtOrBelow(locks()[i].path, folder.win)) return true;
        if (!files[i].host.empty() && files[i].host.string().starts_with(hostFolder)) return true;
    }
    return false;
}

Result<void> Machine::AddLock(FileLock lock) {
    const ResolvedPath r = Resolve(lock.path);
    // A lock on an existing file is stored under its resolved Windows path, so LockOn's name
    // comparison sees the spelling on disk; for a missing file the path stays as given.
    if (r.exists) lock.path = r.win;
    return Update([&](MachineConfig& c) { c.locks.push_back(lock); });
}

Result<void> Machine::RemoveLocksOf(win::DWORD process) {
    return Update([&](MachineConfig& c) {
        // Update runs even when no lock of that process exists.
        std::erase_if(c.locks, [&](const FileLock& l) { return l.process == process; });
    });
}

Result<void> Machine::MakeFolders(std::string_view winPath) {
    return MakeDriveFolders(drives(), winPath);
}

Result<void> Machine::PutFile(std::string_view winPath, std::string_view bytes) {
    const ResolvedPath r = Resolve(winPath);
    // Paths that do not resolve onto a drive, and drive roots, are refused, as are existing
    // folders just below.
    if (!r.ok() || r.isRoot) return Fail(std::string(winPath) + ": not a full path on a drive of the machine");
    if (r.isDirectory) return Fail(std::string(winPath) + ": is a folder");
    // The folder part keeps its trailing backslash, e.g. C:\A\b.txt gives C:\A\.
    const std::string folder = r.win.substr(0, r.win.rfind('\\') + 1);
    SW_TRY(MakeFolders(folder));
    // The folders exist now: resolve again for the names they have on disk.
    NoteFolderChange();
    // The write follows the machine's durability setting.
    return WriteFileAtomically(Resolve(winPath).host, bytes, state_->durability);
}

} // namespace platform
