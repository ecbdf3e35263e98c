// FindFirstFileA, FindNextFileA, FindClose: a search takes its entries from the folder's
// listing at FindFirstFileA, in listing order, and hands them out one by one; each entry is
// asked about when it is handed out, so no call waits for a whole large folder.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/call_support.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/wildcard.h"
#include "platform/kernel/win_errors.h"
#include "platform/kernel/win_files.h"
#include "platform/machine/folder_listing.h"
#include "platform/machine/host_folder.h"
#include "platform/machine/short_names.h"
#include "platform/machine/win_path.h"

namespace platform {
namespace {

// 100-nanosecond intervals since 1601 from nanoseconds since 1970.
win::FILETIME ToFileTime(std::int64_t unixNs) {
    constexpr std::int64_t kEpochDifference = 116444736000000000LL;
    const auto ticks = static_cast<std::uint64_t>(unixNs / 100 + kEpochDifference);
    return {static_cast<win::DWORD>(ticks), static_cast<win::DWORD>(ticks >> 32)};
}

void CopyName(char* target, std::size_t size, std::string_view name) {
    const std::size_t n = std::min(name.size(), size - 1);
    std::memcpy(target, name.data(), n);
    target[n] = '\0';
}

void FillEntry(win::WIN32_FIND_DATAA& data, const HostEntry& host, std::string_view name,
               std::string_view shortName, win::DWORD attributes) {
    data = {};
    data.dwFileAttributes = attributes;
    data.ftCreationTime = data.ftLastAccessTime = data.ftLastWriteTime = ToFileTime(host.modifiedNs);
    data.nFileSizeHigh = static_cast<win::DWORD>(host.size >> 32);
    data.nFileSizeLow = static_cast<win::DWORD>(host.size);
    CopyName(data.cFileName, sizeof data.cFileName, name);
    if (shortName != name) CopyName(data.cAlternateFileName, sizeof data.cAlternateFileName, shortName);
}

win::WIN32_FIND_DATAA MakeEntry(const HostEntry& host, std::string_view name, std::string_view shortName,
                                win::DWORD attributes) {
    win::WIN32_FIND_DATAA data;
    FillEntry(data, host, name, shortName, attributes);
    return data;
}

// Entries handed out first ("." and "..", or the one entry a pattern without wildcards
// names), then those of the folder's listing that match the pattern.
struct FindSearch final : KernelObject {
    std::vector<win::WIN32_FIND_DATAA> first;
    std::size_t nextFirst = 0;
    std::shared_ptr<FolderListing> listing;
    std::size_t nextListed = 0;
    std::string pattern;
    std::string folderWin;
    bool folderIsRoot = false;
    std::string childWin; // the Windows path of the entry handed out last
    bool ClosedByCloseHandle() const override { return false; }

    bool Next(const Machine& machine, win::WIN32_FIND_DATAA& out) {
        if (nextFirst < first.size()) {
            out = first[nextFirst++];
            return true;
        }
        while (listing && nextListed < listing->size()) {
            const std::size_t i = nextListed++;
            const std::string& name = listing->name(i);
            if (!MatchesWildcard(pattern, name)) continue;
            const HostEntry* e = listing->Entry(i);
            if (!e) continue;
            // Built in place: no new string for each entry.
            childWin.assign(folderWin);
            if (!folderIsRoot) childWin += '\\';
            childWin += name;
            const win::DWORD attributes = machine.AttributesOf(childWin, e->isDirectory);
            FillEntry(out, *e, name, IsValidShortName(name) ? name : listing->ShortName(i), attributes);
            return true;
        }
        return false;
    }
};

// "." and ".." of a folder that is not a drive root: the folder itself and its parent.
void AddDotEntries(const Machine& machine, const ResolvedPath& folder, std::string_view pattern,
                   std::vector<win::WIN32_FIND_DATAA>& out) {
    if (folder.isRoot) return;
    const std::string parentWin = folder.win.substr(0, folder.win.rfind('\\'));
    const ResolvedPath parent = machine.Resolve(parentWin + "\\");
    const std::pair<const char*, const ResolvedPath*> dots[] = {{".", &folder}, {"..", &parent}};
    for (const auto& [name, dir] : dots) {
        const bool wanted = HasWildcard(pattern) ? MatchesWildcard(pattern, name) : pattern == name;
        if (!wanted) continue;
        out.push_back(MakeEntry(StatHost(dir->host), name, name, machine.AttributesOf(*dir)));
    }
}

// A pattern without wildcards names one entry: resolved directly; the listing is read
// only when the entry needs a short name.
void AddSingle(const Machine& machine, const ResolvedPath& folder, std::string_view fullPath,
               std::vector<win::WIN32_FIND_DATAA>& out) {
    const ResolvedPath entry = machine.Resolve(fullPath);
    if (!entry.exists) return;
    const std::string name = entry.win.substr(entry.win.rfind('\\') + 1);
    std::string shortName = name;
    if (!IsValidShortName(name)) {
        const auto listing = ListingOf(folder.drive->hostFolder, folder.place);
        if (const auto i = listing->Find(name)) shortName = listing->ShortName(*i);
    }
    out.push_back(MakeEntry(StatHost(entry.host), name, shortName, machine.AttributesOf(entry)));
}

win::HANDLE FailSearch(win::DWORD error) {
    win::SetLastError(error);
    return win::INVALID_HANDLE_VALUE;
}

} // namespace
} // namespace platform

namespace win {

HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
    using namespace platform;
    Machine* machine = CallMachine();
    if (!machine) return INVALID_HANDLE_VALUE;
    if (!lpFindFileData) return FailSearch(ERROR_INVALID_PARAMETER);
    const std::string_view text = PathArg(lpFileName);
    const std::size_t cut = text.find_last_of("\\/");
    const std::string_view folderText = cut == std::string_view::npos ? text : text.substr(0, cut + 1);
    const std::string_view pattern = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);

    const ResolvedPath folder = machine->Resolve(folderText);
    if (!folder.ok()) return FailSearch(folder.error);
    if (!folder.isDirectory) return FailSearch(ERROR_PATH_NOT_FOUND);
    // "C:\dir\" names no entry, and a pattern may not hold what no name can hold.
    if (pattern.empty()) return FailSearch(ERROR_FILE_NOT_FOUND);
    std::string plain(pattern);
    std::erase_if(plain, [](char c) { return c == '*' || c == '?'; });
    if (HasInvalidNameCharacter(plain)) return FailSearch(ERROR_INVALID_NAME);

    auto search = std::make_unique<FindSearch>();
    if (HasWildcard(pattern) || pattern == "." || pattern == "..") {
        AddDotEntries(*machine, folder, pattern, search->first);
        search->listing = ListingOf(folder.drive->hostFolder, folder.place);
        if (!search->listing->readable()) return FailSearch(ERROR_ACCESS_DENIED);
        search->pattern = pattern;
        search->folderWin = folder.win;
        search->folderIsRoot = folder.isRoot;
    } else {
        AddSingle(*machine, folder, text, search->first);
    }
    if (!search->Next(*machine, *lpFindFileData)) return FailSearch(ERROR_FILE_NOT_FOUND);
    return AddHandle(std::move(search));
}

BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
    auto* search = platform::HandleAs<platform::FindSearch>(hFindFile);
    if (!search || !lpFindFileData) return platform::FailCall(ERROR_INVALID_HANDLE);
    platform::Machine* machine = platform::CallMachine();
    if (!machine) return FALSE;
    if (!search->Next(*machine, *lpFindFileData)) return platform::FailCall(ERROR_NO_MORE_FILES);
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
    if (!platform::HandleAs<platform::FindSearch>(hFindFile)) return platform::FailCall(ERROR_INVALID_HANDLE);
    platform::RemoveHandle(hFindFile);
    return TRUE;
}

} // namespace win
