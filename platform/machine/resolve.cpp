#include "platform/machine/resolve.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/machine/folder_listing.h"
#include "platform/machine/held_folder.h"
#include "platform/machine/host_folder.h"
#include "platform/machine/short_names.h"
#include "platform/machine/win_path.h"
#include "platform/support/text.h"

namespace platform {
namespace {

// The name on disk of `wanted` in a folder when it is not there as written: the first name
// equal without regard to case in listing order, else the entry whose short name it is.
std::optional<std::string> FindInFolder(const std::filesystem::path& root, const InsidePath& folder,
                                        const std::string& wanted) {
    const auto listing = ListingOf(root, folder);
    for (std::size_t i = 0; i < listing->size(); ++i) {
        if (EqualsNoCase(listing->name(i), wanted)) return listing->name(i);
    }
    if (wanted.find('~') != std::string::npos) {
        if (const auto i = listing->FindShort(wanted)) return listing->name(*i);
    }
    return std::nullopt;
}

// Folders resolved before without a link on the way, by their Windows path as it was
// written: where they are and their names on disk. A kept folder counts while its path,
// walked anew without links, still leads to the folder that was found (the same file) and
// the machine changed no folder since; else it is resolved anew. The folder is then held
// for the entry's opening.
struct KnownFolder {
    InsidePath place;
    std::string host; // of `place`
    std::vector<std::string> names;
    FileId id;
    std::uint64_t changes = 0; // FolderChanges() when it was found
};

constexpr std::size_t kKnownFolders = 4096;

std::unordered_map<std::string, KnownFolder>& KnownFolders() {
    static std::unordered_map<std::string, KnownFolder> known;
    return known;
}

std::string FolderKey(const std::filesystem::path& root, const std::vector<std::string>& parts,
                      std::size_t count) {
    std::string key = root.native();
    for (std::size_t i = 0; i < count; ++i) {
        key += '\0';
        key += parts[i];
    }
    return key;
}

// The kept folder of `key` and the folder itself held in `held`, when it is still there.
const KnownFolder* StillKnown(const std::filesystem::path& root, const std::string& key,
                              std::shared_ptr<const HeldFolder>* held) {
    auto& known = KnownFolders();
    const auto it = known.find(key);
    if (it == known.end()) return nullptr;
    if (it->second.changes != FolderChanges()) {
        known.clear();
        return nullptr;
    }
    auto now = HeldFolder::Open(root.native(), it->second.host);
    if (now && now->entry().isDirectory && now->entry().id == it->second.id) {
        *held = std::move(now);
        return &it->second;
    }
    known.erase(it);
    return nullptr;
}

// Keeps the folder found at `place` and holds it, when its path leads to it without links.
std::shared_ptr<const HeldFolder> Remember(const std::string& key, const std::filesystem::path& root,
                                           const InsidePath& place,
                                           const std::vector<std::string>& names, std::size_t count,
                                           const HostEntry& entry) {
    std::string host = HostPathOf(root, place).native();
    auto held = HeldFolder::Open(root.native(), host);
    if (!held || held->entry().id != entry.id) return nullptr;
    auto& known = KnownFolders();
    if (known.size() >= kKnownFolders) known.clear();
    known[key] = {place, std::move(host),
                  std::vector<std::string>(names.begin(), names.begin() + static_cast<long>(count)),
                  entry.id, FolderChanges()};
    return held;
}

} // namespace

win::DWORD ResolvedPath::MissingError() const {
    if (error) return error;
    return parentExists ? win::ERROR_FILE_NOT_FOUND : win::ERROR_PATH_NOT_FOUND;
}

ResolvedPath ResolvePath(const std::vector<Drive>& drives, std::string_view winPath) {
    ResolvedPath r;
    ParsedWinPath parsed = ParseWinPath(winPath);
    if (parsed.error) {
        r.error = parsed.error;
        return r;
    }
    const WinPath& p = parsed.path;
    r.trailingSeparator = p.trailingSeparator;
    r.isRoot = p.parts.empty();
    for (const Drive& d : drives) {
        if (d.letter == p.drive) r.drive = &d;
    }
    if (!r.drive) {
        r.error = win::ERROR_PATH_NOT_FOUND;
        return r;
    }
    const std::filesystem::path& root = r.drive->hostFolder;
    std::vector<std::string> names = std::move(parsed.path.parts);
    InsidePath place;
    HostEntry current;
    std::size_t found = 0;
    // The folder that holds the last component, when it was resolved before (the drive
    // root itself is asked about every time: a drive's medium may go).
    const std::string parentKey =
        names.size() > 1 ? FolderKey(root, names, names.size() - 1) : std::string();
    std::shared_ptr<const HeldFolder> parentHeld;
    if (const KnownFolder* parent = parentKey.empty() ? nullptr : StillKnown(root, parentKey, &parentHeld)) {
        place = parent->place;
        current = parentHeld->entry();
        std::copy(parent->names.begin(), parent->names.end(), names.begin());
        found = names.size() - 1;
    } else {
        current = root.empty() ? HostEntry{} : StatHost(root);
        if (!current.isDirectory) {
            r.error = win::ERROR_NOT_READY; // no medium in the drive, or its folder went away
            return r;
        }
    }
    bool lastIsLink = false;
    // The last component from the folder's kept listing, when it is current: a walk opens
    // the files of the folder it just listed.
    if (found + 1 == names.size() && current.isDirectory) {
        std::string builtHost;
        const std::string& folderHost =
            parentHeld ? parentHeld->host() : (builtHost = HostPathOf(root, place).native());
        if (const auto listing = KeptListingOf(folderHost, current)) {
            if (const HostEntry* e = listing->PlainEntry(names[found])) {
                place.push_back(names[found]);
                current = *e;
                ++found;
            }
        }
    }
    while (found < names.size() && current.isDirectory) {
        auto entry = LookUpInside(root, place, names[found]);
        if (!entry) {
            const auto onDisk = FindInFolder(root, place, names[found]);
            if (!onDisk) break;
            entry = LookUpInside(root, place, *onDisk);
            if (!entry) break;
            names[found] = *onDisk;
        }
        place = std::move(entry->place);
        current = std::move(entry->entry);
        lastIsLink = entry->isLink;
        ++found;
        // Kept only when no link was on the way: a link is followed as it is each time.
        if (found + 1 == names.size() && current.isDirectory && !place.empty() &&
            std::equal(place.begin(), place.end(), names.begin(), names.begin() + static_cast<long>(found))) {
            parentHeld = Remember(parentKey, root, place, names, found, current);
        }
    }
    r.exists = found == names.size();
    r.isDirectory = r.exists && current.isDirectory;
    r.parentExists = r.exists || (found + 1 == names.size() && current.isDirectory);
    if (r.exists) r.id = current.id;
    for (std::size_t i = found; i < names.size(); ++i)
        place.push_back(names[i]);
    // The entry itself (not a link's target) in a folder held open is opened there.
    if (parentHeld && r.parentExists && !(r.exists && lastIsLink)) {
        std::string host = parentHeld->host();
        host += '/';
        host += place.back();
        r.host = std::move(host);
        r.folder = std::move(parentHeld);
    } else {
        r.host = HostPathOf(root, place);
    }
    r.place = std::move(place);
    r.win = FormatWinPath(p.drive, names, names.size());
    return r;
}

std::optional<OpenedEntry> OpenInKnownFolder(const std::vector<Drive>& drives, std::string_view winPath,
                                             int flags) {
    ParsedWinPath parsed = ParseWinPath(winPath);
    if (parsed.error || parsed.path.trailingSeparator || parsed.path.parts.size() < 2) return std::nullopt;
    const Drive* drive = nullptr;
    for (const Drive& d : drives) {
        if (d.letter == parsed.path.drive) drive = &d;
    }
    if (!drive) return std::nullopt;
    std::vector<std::string>& names = parsed.path.parts;
    const std::filesystem::path& root = drive->hostFolder;
    const auto& known = KnownFolders();
    const auto it = known.find(FolderKey(root, names, names.size() - 1));
    if (it == known.end() || it->second.changes != FolderChanges()) return std::nullopt;
    const KnownFolder& folder = it->second;
    std::string host = folder.host;
    host += '/';
    host += names.back();
    const int fd = OpenBelowRootWithoutLinks(root.native(), host, flags);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    const HostEntry entry = FromHostStat({}, st);
    OpenedEntry opened;
    opened.fd = fd;
    ResolvedPath& r = opened.path;
    r.drive = drive;
    r.exists = r.parentExists = true;
    r.isDirectory = entry.isDirectory;
    r.id = entry.id;
    r.host = std::move(host);
    r.place = folder.place;
    r.place.push_back(names.back());
    std::copy(folder.names.begin(), folder.names.end(), names.begin());
    r.win = FormatWinPath(parsed.path.drive, names, names.size());
    return opened;
}

Result<void> MakeDriveFolders(const std::vector<Drive>& drives, std::string_view winPath) {
    const ResolvedPath whole = ResolvePath(drives, winPath);
    if (!whole.ok())
        return Fail(std::string(winPath) + ": not a full path on a drive of the machine");
    if (whole.exists && !whole.isDirectory) return Fail(std::string(winPath) + ": is a file");
    const WinPath p = ParseWinPath(winPath).path;
    for (std::size_t count = 1; count <= p.parts.size(); ++count) {
        const ResolvedPath r = ResolvePath(drives, FormatWinPath(p.drive, p.parts, count));
        if (r.isDirectory) continue;
        if (r.exists) return Fail(r.win + ": is a file");
        NoteFolderChange();
        if (::mkdir(r.host.c_str(), 0755) != 0) {
            return Fail(std::string(winPath) + ": cannot make the folder (" + std::strerror(errno) +
                        ")");
        }
    }
    return {};
}

} // namespace platform
