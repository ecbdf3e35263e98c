// GetDriveTypeA and GetShortPathNameA.
#include "platform/kernel/call_support.h"
#include "platform/kernel/win_errors.h"
#include "platform/kernel/win_files.h"
#include "platform/machine/folder_listing.h"
#include "platform/machine/host_folder.h"
#include "platform/machine/short_names.h"
#include "platform/machine/win_path.h"

namespace win {

UINT GetDriveTypeA(LPCSTR lpRootPathName) {
    using namespace platform;
    Machine* machine = CallMachine();
    if (!machine) return DRIVE_NO_ROOT_DIR;
    const std::string_view root = lpRootPathName ? std::string_view(lpRootPathName)
                                                 : std::string_view(machine->profile().windowsDir).substr(0, 3);
    const bool isRoot = (root.size() == 2 || (root.size() == 3 && IsWinSeparator(root[2]))) && root[1] == ':';
    if (!isRoot) return DRIVE_NO_ROOT_DIR;
    const Drive* drive = machine->FindDrive(root[0]);
    if (!drive) return DRIVE_NO_ROOT_DIR;
    switch (drive->type) {
    case DriveType::Fixed: return DRIVE_FIXED;
    case DriveType::Removable: return DRIVE_REMOVABLE;
    case DriveType::Cdrom: return DRIVE_CDROM;
    case DriveType::Remote: return DRIVE_REMOTE;
    case DriveType::Ramdisk: return DRIVE_RAMDISK;
    }
    return DRIVE_UNKNOWN;
}

DWORD GetShortPathNameA(LPCSTR lpszLongPath, LPSTR lpszShortPath, DWORD cchBuffer) {
    using namespace platform;
    Machine* machine = CallMachine();
    if (!machine) return 0;
    const std::string_view text = PathArg(lpszLongPath);
    const ResolvedPath r = machine->Resolve(text);
    if (!NamesExisting(r)) {
        SetLastError(NotFoundError(r));
        return 0;
    }
    const WinPath written = ParseWinPath(text).path;
    const WinPath onDisk = ParseWinPath(r.win).path;
    // The drive as the caller wrote it, then each component: kept as written when it is a
    // valid short name already, else the short name of the entry on disk.
    std::string out(text.substr(0, 3));
    InsidePath folder;
    for (std::size_t i = 0; i < onDisk.parts.size(); ++i) {
        const std::string& name = onDisk.parts[i];
        if (i) out += '\\';
        if (IsValidShortName(written.parts[i])) {
            out += written.parts[i];
        } else {
            // The short name a search of the folder hands out with the entry.
            const auto listing = ListingOf(r.drive->hostFolder, folder);
            if (const auto k = listing->Find(name)) out += listing->ShortName(*k);
        }
        folder.push_back(name);
    }
    if (written.trailingSeparator && !onDisk.parts.empty()) out += '\\';
    // Long and short buffers may be the same: the text is complete before it is copied.
    return CopyOut(out, lpszShortPath, cchBuffer);
}

} // namespace win
