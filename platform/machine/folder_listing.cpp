/*
 * Reads a host folder once into a sorted listing and keeps a few recent listings for reuse while
 * the folder has not changed. FolderListing opens the folder, records its id and modification
 * time, and sorts names by their case-folded form, breaking ties on the exact name; entry details
 * and short names are worked out on first request. ListingOf finds a kept listing by host path,
 * moving it to the front while it is current and dropping it otherwise, and keeps a new one only
 * if it counts as current. A listing stops being current when the folder's id or time differs,
 * when the folder changed too recently, or after NoteFolderChange raises the generation.
 */
#include "platform/machine/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <list>

#include "platform/machine/short_names.h"
#include "platform/support/text.h"

namespace platform {
namespace {

// How long after a folder's last change its listing is kept: a change within one tick of
// the host's clock (a few milliseconds) leaves the modification time as it was.
constexpr std::int64_t kSettledNs = 100'000'000;
// Listings kept at a time: a walk reads a folder's listing twice, one right after the other.
constexpr std::size_t kKeptListings = 8;

// A process-wide counter: each NoteFolderChange raises it, so every listing made before then stops
// being current.
std::uint64_t& Generation() {
    static std::uint64_t generation = 0;
    return generation;
}

// The realtime clock, the same one the host stamps modification times with, so the two can be
// subtracted.
std::int64_t NowNs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::int64_t ModifiedNs(const struct stat& st) {
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

FileId IdOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

struct Kept {
    std::string host;
    std::shared_ptr<FolderListing> listing;
};

std::list<Kept>& KeptListings() {
    static std::list<Kept> kept;
    return kept;
}

} // namespace

FolderListing::FolderListing(std::filesystem::path root, InsidePath place)
    : root_(std::move(root)), place_(std::move(place)), generation_(Generation()) {
    const std::int64_t readAt = NowNs();
    // Below the root no component is a link; the root itself may be one.
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (place_.empty() ? 0 : O_NOFOLLOW);
    fd_ = ::open(HostPathOf(root_, place_).c_str(), flags);
    // If the folder cannot be opened the listing stays empty.
    if (fd_ < 0) return;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return;
    id_ = IdOf(st);
    modifiedNs_ = ModifiedNs(st);
    // A listing read within kSettledNs (0.1 s) of the folder's last change is never kept, e.g. a
    // folder modified at t and read at t+50 ms gives false.
    keepable_ = readAt - modifiedNs_ > kSettledNs;
    // The duplicate goes to fdopendir and is closed by closedir, leaving fd_ open for EntryAt.
    const int readFd = ::dup(fd_);
    DIR* dir = readFd < 0 ? nullptr : ::fdopendir(readFd);
    // A folder that cannot be listed has no entries and is not kept.
    if (!dir) {
        if (readFd >= 0) ::close(readFd);
        keepable_ = false;
        return;
    }
    // Names and kinds as the host lists them; the entries are made once, in listing order.
    std::vector<std::string> names;
    std::vector<unsigned char> types;
    while (const dirent* d = ::readdir(dir)) {
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
        names.emplace_back(d->d_name);
        types.push_back(d->d_type);
    }
    ::closedir(dir);
    // Each name is folded once into one block of text, and the sort moves small keys that
    // point into it.
    std::size_t total = 0;
    for (const std::string& name : names)
        total += name.size();
    std::string folded;
    folded.reserve(total);
    for (const std::string& name : names) {
        for (const char c : name)
            folded += AsciiUpper(c);
    }
    struct Key {
        std::string_view folded;
        std::uint32_t entry;
    };
    std::vector<Key> keys(names.size());
    // at is each name's offset in folded, so every key's view covers exactly that name's folded
    // bytes.
    for (std::size_t i = 0, at = 0; i < keys.size(); at += names[i].size(), ++i)
        keys[i] = {std::string_view(folded).substr(at, names[i].size()), static_cast<std::uint32_t>(i)};
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        const int c = a.folded.compare(b.folded);
        // Names that differ only in case are ordered by their exact bytes, so every two names get
        // distinct places, which Find relies on.
        return c != 0 ? c < 0 : names[a.entry] < names[b.entry];
    });
    entries_.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        entries_[i].name = std::move(names[keys[i].entry]);
        entries_[i].type = types[keys[i].entry];
    }
}

FolderListing::~FolderListing() {
    if (fd_ >= 0) ::close(fd_);
}

const HostEntry* FolderListing::Entry(std::size_t i) {
    Slot& slot = entries_[i];
    // Details are looked up on first request and cached; a name that no longer exists then yields
    // null on every later call as well.
    if (!slot.known) {
        slot.known = true;
        slot.entry = EntryAt(root_, place_, fd_, slot.name);
        slot.listed = slot.entry.exists;
    }
    return slot.listed ? &slot.entry : nullptr;
}

const std::string& FolderListing::ShortName(std::size_t i) {
    // Short names are assigned over the whole listing at once, on the first request, in listing
    // order.
    if (!shortNames_) {
        std::vector<std::string_view> names;
        names.reserve(entries_.size());
        for (const Slot& slot : entries_)
            names.emplace_back(slot.name);
        shortNames_ = std::make_unique<ShortNameAssigner>(names);
    }
    return shortNames_->Get(i);
}

std::optional<std::size_t> FolderListing::Find(const std::string& name) const {
    // The listing's order tells every two names apart, so it finds one name exactly.
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                                     [](const Slot& slot, const std::string& n) { return ListingLess(slot.name, n); });
    if (it == entries_.end() || it->name != name) return std::nullopt;
    return static_cast<std::size_t>(it - entries_.begin());
}

std::optional<std::size_t> FolderListing::FindShort(std::string_view shortName) {
    // A linear scan that computes all short names on first use; the first case-insensitive match
    // wins.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (EqualsNoCase(ShortName(i), shortName)) return i;
    }
    return std::nullopt;
}

bool FolderListing::Current() const {
    // Checks the folder on disk with stat; CurrentAsOf compares against an entry the caller
    // already holds instead, with no system call.
    if (!keepable_ || generation_ != Generation()) return false;
    struct stat st {};
    if (::stat(HostPathOf(root_, place_).c_str(), &st) != 0) return false;
    return IdOf(st) == id_ && ModifiedNs(st) == modifiedNs_;
}

bool FolderListing::CurrentAsOf(const HostEntry& folder) const {
    return keepable_ && generation_ == Generation() && folder.id == id_ && folder.modifiedNs == modifiedNs_;
}

const HostEntry* FolderListing::PlainEntry(const std::string& name) {
    const auto i = Find(name);
    // Links, entries of unknown type and missing names yield null.
    if (!i || entries_[*i].type == DT_LNK || entries_[*i].type == DT_UNKNOWN) return nullptr;
    return Entry(*i);
}

std::shared_ptr<FolderListing> KeptListingOf(std::string_view host, const HostEntry& folder) {
    for (const Kept& kept : KeptListings()) {
        // Only the first kept listing for the host path is looked at; one that is no longer
        // current gives null but stays in the list.
        if (kept.host == host) return kept.listing->CurrentAsOf(folder) ? kept.listing : nullptr;
    }
    return nullptr;
}

std::shared_ptr<FolderListing> ListingOf(const std::filesystem::path& root,
                                         const InsidePath& place) {
    std::string host = HostPathOf(root, place).string();
    std::list<Kept>& kept = KeptListings();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->host != host) continue;
        if (it->listing->Current()) {
            // Moving a hit to the front lets pop_back drop the least recently used listing.
            kept.splice(kept.begin(), kept, it);
            return kept.front().listing;
        }
        // A listing no longer current is dropped and the folder read again.
        kept.erase(it);
        break;
    }
    auto listing = std::make_shared<FolderListing>(root, place);
    // A listing that is not current is still returned, just not kept.
    if (listing->Current()) {
        kept.push_front({std::move(host), listing});
        // At most kKeptListings (8) listings stay.
        if (kept.size() > kKeptListings) kept.pop_back();
    }
    return listing;
}

void NoteFolderChange() {
    ++Generation();
}

std::uint64_t FolderChanges() {
    return Generation();
}

} // namespace platform
