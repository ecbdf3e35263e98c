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

std::uint64_t& Generation() {
    static std::uint64_t generation = 0;
    return generation;
}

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
    if (fd_ < 0) return;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return;
    id_ = IdOf(st);
    modifiedNs_ = ModifiedNs(st);
    keepable_ = readAt - modifiedNs_ > kSettledNs;
    const int readFd = ::dup(fd_);
    DIR* dir = readFd < 0 ? nullptr : ::fdopendir(readFd);
    if (!dir) {
        if (readFd >= 0) ::close(readFd);
        keepable_ = false;
        return;
    }
    while (const dirent* d = ::readdir(dir)) {
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
        Slot slot;
        slot.name = d->d_name;
        slot.type = d->d_type;
        entries_.push_back(std::move(slot));
    }
    ::closedir(dir);
    std::sort(entries_.begin(), entries_.end(),
              [](const Slot& a, const Slot& b) { return ListingLess(a.name, b.name); });
    byName_.resize(entries_.size());
    for (std::size_t i = 0; i < byName_.size(); ++i)
        byName_[i] = i;
    std::sort(byName_.begin(), byName_.end(),
              [&](std::size_t a, std::size_t b) { return entries_[a].name < entries_[b].name; });
}

FolderListing::~FolderListing() {
    if (fd_ >= 0) ::close(fd_);
}

const HostEntry* FolderListing::Entry(std::size_t i) {
    Slot& slot = entries_[i];
    if (!slot.known) {
        slot.known = true;
        slot.entry = EntryAt(root_, place_, fd_, slot.name);
        slot.listed = slot.entry.exists;
    }
    return slot.listed ? &slot.entry : nullptr;
}

const std::string& FolderListing::ShortName(std::size_t i) {
    if (shortNames_.size() != entries_.size()) {
        std::vector<std::string> names;
        names.reserve(entries_.size());
        for (const Slot& slot : entries_)
            names.push_back(slot.name);
        shortNames_ = AssignShortNames(names);
    }
    return shortNames_[i];
}

std::optional<std::size_t> FolderListing::Find(const std::string& name) const {
    const auto it =
        std::lower_bound(byName_.begin(), byName_.end(), name,
                         [&](std::size_t i, const std::string& n) { return entries_[i].name < n; });
    if (it == byName_.end() || entries_[*it].name != name) return std::nullopt;
    return *it;
}

std::optional<std::size_t> FolderListing::FindShort(std::string_view shortName) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (EqualsNoCase(ShortName(i), shortName)) return i;
    }
    return std::nullopt;
}

bool FolderListing::Current() const {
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
    if (!i || entries_[*i].type == DT_LNK || entries_[*i].type == DT_UNKNOWN) return nullptr;
    return Entry(*i);
}

std::shared_ptr<FolderListing> KeptListingOf(const std::filesystem::path& host, const HostEntry& folder) {
    const std::string key = host.string();
    for (const Kept& kept : KeptListings()) {
        if (kept.host == key) return kept.listing->CurrentAsOf(folder) ? kept.listing : nullptr;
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
            kept.splice(kept.begin(), kept, it);
            return kept.front().listing;
        }
        kept.erase(it);
        break;
    }
    auto listing = std::make_shared<FolderListing>(root, place);
    if (listing->Current()) {
        kept.push_front({std::move(host), listing});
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
