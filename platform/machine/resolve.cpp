#include "platform/machine/resolve.h"

#include <optional>

#include "platform/machine/host_folder.h"
#include "platform/machine/short_names.h"
#include "platform/machine/win_path.h"
#include "platform/support/text.h"

namespace platform {
namespace {

// The name on disk of `wanted` in `folder` when it is not there as written: the first name
// equal without regard to case in listing order, else the entry whose short name it is.
std::optional<std::string> FindInFolder(const std::filesystem::path& folder, const std::string& wanted) {
    const std::vector<std::string> names = ListHostNames(folder);
    for (const std::string& name : names) {
        if (EqualsNoCase(name, wanted)) return name;
    }
    if (wanted.find('~') != std::string::npos) {
        if (const auto index = FindByShortName(names, wanted)) return names[*index];
    }
    return std::nullopt;
}

} // namespace

win::DWORD ResolvedPath::MissingError() const {
    if (error) return error;
    return parentExists ? win::ERROR_FILE_NOT_FOUND : win::ERROR_PATH_NOT_FOUND;
}

ResolvedPath ResolvePath(const std::vector<Drive>& drives, std::string_view winPath) {
    ResolvedPath r;
    const ParsedWinPath parsed = ParseWinPath(winPath);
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
    const HostEntry root = r.drive->hostFolder.empty() ? HostEntry{} : StatHost(r.drive->hostFolder);
    if (!root.isDirectory) {
        r.error = win::ERROR_NOT_READY; // no medium in the drive, or its folder went away
        return r;
    }

    // As written: one query of the host, the usual case for names that came from a listing.
    std::filesystem::path host = r.drive->hostFolder;
    for (const std::string& part : p.parts) host /= part;
    if (const HostEntry whole = StatHost(host); whole.exists) {
        r.host = std::move(host);
        r.win = FormatWinPath(p);
        r.exists = true;
        r.isDirectory = whole.isDirectory;
        r.parentExists = true;
        return r;
    }

    std::vector<std::string> names = p.parts;
    std::filesystem::path current = r.drive->hostFolder;
    std::size_t found = 0;
    bool currentIsFolder = true;
    while (found < names.size() && currentIsFolder) {
        std::filesystem::path next = current / names[found];
        HostEntry entry = StatHost(next);
        if (!entry.exists) {
            const auto onDisk = FindInFolder(current, names[found]);
            if (!onDisk) break;
            names[found] = *onDisk;
            next = current / *onDisk;
            entry = StatHost(next);
            if (!entry.exists) break;
        }
        current = std::move(next);
        currentIsFolder = entry.isDirectory;
        ++found;
    }
    r.exists = found == names.size();
    r.isDirectory = r.exists && currentIsFolder;
    r.parentExists = r.exists || (found + 1 == names.size() && currentIsFolder);
    for (std::size_t i = found; i < names.size(); ++i) current /= names[i];
    r.host = std::move(current);
    r.win = FormatWinPath(p.drive, names, names.size());
    return r;
}

} // namespace platform
