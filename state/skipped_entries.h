// The entries a scan could not look at: a path longer than the walker's texts hold, a folder
// it cannot list, a file it cannot open. All are counted ("Total files skipped"); the first
// ones are kept with their reason, for a report that lists them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class SkipReason {
    PathTooLong,    // the path does not fit the walker's 260-byte texts
    FolderUnlisted, // the folder exists but cannot be listed
    FileUnreadable, // the file cannot be opened for reading
};

// "path too long", "folder cannot be listed", "file cannot be opened".
const char* SkipReasonText(SkipReason reason);

struct SkippedEntry {
    std::string path; // the Windows path, as far as it could be formed
    SkipReason reason;
};

class SkippedEntries {
  public:
    static constexpr std::size_t KeptEntries = 1000;

    void Add(std::string path, SkipReason reason) {
        ++count_;
        if (entries_.size() < KeptEntries) entries_.push_back({std::move(path), reason});
    }
    // Every skipped entry, also those past the kept ones.
    std::int32_t count() const { return count_; }
    // The first KeptEntries of them, in the order the scan met them.
    const std::vector<SkippedEntry>& entries() const { return entries_; }

  private:
    std::int32_t count_ = 0;
    std::vector<SkippedEntry> entries_;
};
