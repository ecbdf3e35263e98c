// A folder's listing, read once and kept while the folder has not changed: a walk that
// searches a folder twice (its files, then its subfolders) reads it once, and each entry is
// asked about (its kind, size, time) at most once, when a search first hands it out.
//
// A kept listing is taken again when the folder's modification time or identity differs
// from when it was read, when the machine itself changed any folder since, and when it was
// read so soon after the folder's last change that a change within the same tick of the
// host's clock could not be told apart (such a listing is not kept at all).
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/host_folder.h"
#include "platform/machine/short_names.h"

namespace platform {

class FolderListing {
  public:
    FolderListing(std::filesystem::path root, InsidePath place);
    ~FolderListing();
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    bool readable() const { return fd_ >= 0; }
    std::size_t size() const { return entries_.size(); }
    // Names in listing order.
    const std::string& name(std::size_t i) const { return entries_[i].name; }
    // The entry, asked about on first need; null when it is not listed (a link to a folder,
    // or one that leads nowhere inside the drive; an entry gone since the reading).
    const HostEntry* Entry(std::size_t i);
    // The short (8.3) name, given out in listing order as far as asked.
    const std::string& ShortName(std::size_t i);
    // The entry with exactly this name.
    std::optional<std::size_t> Find(const std::string& name) const;
    // The entry whose short name this is (without regard to case).
    std::optional<std::size_t> FindShort(std::string_view shortName);

    // Whether the listing still shows the folder as it is (one query of the host).
    bool Current() const;
    // The same, from what a query of the host just said about the folder.
    bool CurrentAsOf(const HostEntry& folder) const;
    // The entry `name` when the listing knows it is no link (asked about on first need);
    // nothing for a link, a name not there, or one whose kind the listing did not give.
    const HostEntry* PlainEntry(const std::string& name);

  private:
    struct Slot {
        std::string name;
        unsigned char type = 0; // the host's entry type, when the listing gave it
        bool known = false;
        bool listed = false;
        HostEntry entry;
    };
    std::filesystem::path root_;
    InsidePath place_;
    int fd_ = -1;
    FileId id_;
    std::int64_t modifiedNs_ = 0;
    std::uint64_t generation_ = 0;
    bool keepable_ = false;
    std::vector<Slot> entries_;
    std::unique_ptr<ShortNameAssigner> shortNames_; // made on first need
};

// The listing of a folder of a drive: the kept one while it is current, else read anew.
std::shared_ptr<FolderListing> ListingOf(const std::filesystem::path& root,
                                         const InsidePath& place);
// The kept listing of a folder when it is current as `folder` (just asked about) shows it;
// null when none is kept.
std::shared_ptr<FolderListing> KeptListingOf(std::string_view host, const HostEntry& folder);

// The machine changed a folder (an entry made, removed or renamed): no kept listing counts.
void NoteFolderChange();
// How many changes the machine noted: what was kept at another count is taken anew.
std::uint64_t FolderChanges();

} // namespace platform
