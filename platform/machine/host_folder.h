// What the host says about the files of a drive: one entry's kind, size, time and identity,
// and a folder's entries in the listing order of the machine (without regard to case).
//
// A drive is a host folder, its root; its own folder may be a symbolic link (a mounted
// partition given as a drive). Below the root, no name may lead out of it: a symbolic link
// whose target stays inside the drive stands for that target, one that leaves the drive
// (or dangles, or loops) names nothing. Places inside a drive are kept as their components
// below the root, none of them a link, so that a host path built from them stays inside.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct stat;

namespace platform {

// The host's identity of a file (device and inode): two names of one file have the same.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool known() const { return device != 0 || inode != 0; }
    bool operator==(const FileId&) const = default;
};

struct HostEntry {
    std::string name;
    bool exists = false;
    bool isDirectory = false;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0; // since 1970, UTC
    FileId id;
};

// Components of a place below a drive's root, none of them a link.
using InsidePath = std::vector<std::string>;

// Follows symbolic links: for a drive's own folder, which may be one.
HostEntry StatHost(const std::filesystem::path& path);
// What the host's status of an entry says, under `name`.
HostEntry FromHostStat(std::string name, const struct ::stat& st);

// `name` in the folder `folder` of the drive at `root`: the entry, and where it really is
// (for a link inside the drive, its target's place). Nothing for a name that is not there,
// a link that leaves the drive, dangles or loops.
struct InsideEntry {
    HostEntry entry; // named `name`, with the target's kind, size, time and identity
    InsidePath place;
    bool isLink = false;
};
std::optional<InsideEntry> LookUpInside(const std::filesystem::path& root, const InsidePath& folder,
                                        const std::string& name);

// The host path of a place of a drive.
std::filesystem::path HostPathOf(const std::filesystem::path& root, const InsidePath& place);

// The entry `name` of the folder `folder` (open as `folderFd`) as a listing shows it: a
// link to a file inside the drive as that file; nothing (not `exists`) for a link to a
// folder (that folder is listed under its own name, so a walk meets every folder once), a
// link that leads nowhere inside the drive, or a name gone since the listing was read.
HostEntry EntryAt(const std::filesystem::path& root, const InsidePath& folder, int folderFd,
                  const std::string& name);

} // namespace platform
