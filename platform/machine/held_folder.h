// A folder of a drive held open while a path is resolved and its entry opened, so that the
// entry is opened relative to it: the host walks the folder's path once, not once to check
// it and once more to open the entry.
//
// The folder is found by its path as it is at that moment, with no symbolic link on the way
// (above the drive's root none is taken either, unless the drive's own folder is one: then
// that folder is asked about anew and none below it is taken). A folder moved, removed or
// replaced behind the program's back, or one whose enclosing folder was, is therefore never
// used at its old place; a path that now passes through a link is not held at all, and the
// resolver then checks each of its links as for any path.
#pragma once

#include <memory>
#include <string>

#include "platform/machine/host_folder.h"

namespace platform {

// Opens `host`, a path below the drive's root `root` (a prefix of it), with the host's
// `flags`, when none of its components is a link (above the root, only the drive's own
// folder may be one, followed as it is now); -1 (and errno) otherwise.
int OpenBelowRootWithoutLinks(const std::string& root, const std::string& host, int flags);

class HeldFolder {
  public:
    // The folder at `host`, below the drive's root `root` (a prefix of `host`); null when
    // the path leads to no folder now, or only through a link.
    static std::shared_ptr<const HeldFolder> Open(const std::string& root, std::string host);
    ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    int fd() const { return fd_; }
    const std::string& host() const { return host_; }
    // The folder as it was when it was opened (its identity and modification time).
    const HostEntry& entry() const { return entry_; }

  private:
    HeldFolder(int fd, std::string host, HostEntry entry)
        : fd_(fd), host_(std::move(host)), entry_(std::move(entry)) {}
    int fd_;
    std::string host_;
    HostEntry entry_;
};

} // namespace platform
