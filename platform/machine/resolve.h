// Windows paths of a machine resolved against its drives: the host path, the name as it
// is on disk, and whether it (and its folder) exists.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/held_folder.h"
#include "platform/machine/host_folder.h"
#include "platform/machine/machine_config.h"
#include "platform/support/result.h"
#include "platform/win_types.h"

namespace platform {

// A Windows path of the machine, resolved against its drives.
struct ResolvedPath {
    // 0 when the path is well formed and its drive is there; else why not
    // (ERROR_PATH_NOT_FOUND, ERROR_INVALID_NAME, ERROR_FILENAME_EXCED_RANGE, ERROR_NOT_READY).
    win::DWORD error = 0;
    const Drive* drive = nullptr;
    // Inside the drive's folder: a link on the way is replaced by the place it leads to, so
    // two Windows names of one file have one host path.
    std::filesystem::path host;
    InsidePath place; // `host` below the drive's folder
    FileId id;        // of the entry, when it exists
    // The folder that holds the entry itself, held open (the entry, or the name to make, is
    // `place.back()` in it); null when the entry is reached through a link or its folder is
    // not held. The entry is opened relative to it rather than by `host`.
    std::shared_ptr<const HeldFolder> folder;
    // "C:\dir\name": the components that exist as they are written on disk, the rest as
    // the caller wrote them. The key of attributes and locks.
    std::string win;
    bool exists = false;       // the whole path names an entry
    bool isDirectory = false;  // ... and it is a folder (a drive root is one)
    bool parentExists = false; // every component but the last names a folder
    bool isRoot = false;
    bool trailingSeparator = false;

    bool ok() const { return error == 0; }
    // The error of a path that names nothing: ERROR_FILE_NOT_FOUND when only the last
    // component is missing, else ERROR_PATH_NOT_FOUND (or the path's own error).
    win::DWORD MissingError() const;
};

// Each component is matched exactly first, then without regard to case, then as a short
// (8.3) name. No component leads out of the drive's folder (host_folder.h): a link that
// would is not there.
ResolvedPath ResolvePath(const std::vector<Drive>& drives, std::string_view winPath);

// An entry opened as it was resolved: the host's descriptor, and the path as ResolvePath
// would give it.
struct OpenedEntry {
    ResolvedPath path;
    int fd = -1;
};

// The entry `winPath` names, opened at once with the host's `flags` (which neither make nor
// empty a file) when the folder that holds it was resolved before without a link and the
// entry is there under its name as written: the path is walked once, now, with no link on
// the way, and the entry opened is asked about itself, so nothing kept can be stale.
// Nothing (and nothing open) otherwise; the caller then resolves the path as usual.
std::optional<OpenedEntry> OpenInKnownFolder(const std::vector<Drive>& drives, std::string_view winPath,
                                             int flags);

// Makes the missing folders of a Windows path one by one (a name taken by a link that
// leads out of the drive stays as it is, and the making fails there).
Result<void> MakeDriveFolders(const std::vector<Drive>& drives, std::string_view winPath);

} // namespace platform
