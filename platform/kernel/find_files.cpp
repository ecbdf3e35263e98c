// FindFirstFileA, FindNextFileA, FindClose: a search takes its entries from the folder at
// FindFirstFileA, in listing order, and hands them out one by one.
#include "platform/kernel/call_support.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/wildcard.h"
#include "platform/kernel/win_errors.h"
#include "platform/kernel/win_files.h"
#include "platform/machine/host_folder.h"
#include "platform/machine/short_names.h"
#include "platform/machine/win_path.h"

#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <vector>

namespace platform {
namespace {

struct FindSearch final : KernelObject {
    std::vector<win::WIN32_FIND_DATAA> entries;
    std::size_t next = 0;
    bool ClosedByCloseHandle() const override { return false; }
};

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

win::WIN32_FIND_DATAA MakeEntry(const HostEntry& host, std::string_view name,
                                std::string_view shortName, win::DWORD attributes) {
    win::WIN32_FIND_DATAA data{};
    data.dwFileAttributes = attributes;
    data.ftCreationTime = data.ftLastAccessTime = data.ftLastWriteTime =
        ToFileTime(host.modifiedNs);
    data.nFileSizeHigh = static_cast<win::DWORD>(host.size >> 32);
    data.nFileSizeLow = static_cast<win::DWORD>(host.size);
    CopyName(data.cFileName, sizeof data.cFileName, name);
    if (shortName != name)
        CopyName(data.cAlternateFileName, sizeof data.cAlternateFileName, shortName);
    return data;
}

std::string ChildWinPath(const ResolvedPath& folder, std::string_view name) {
    std::string path = folder.win;
    if (!folder.isRoot) path += '\\';
    path += name;
    return path;
}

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

void AddListing(const Machine& machine, const ResolvedPath& folder, std::string_view pattern,
                std::vector<win::WIN32_FIND_DATAA>& out) {
    const std::vector<HostEntry> listing = ListHostFolder(folder.host);
    std::vector<std::string> names;
    names.reserve(listing.size());
    for (const HostEntry& e : listing)
        names.push_back(e.name);
    const std::vector<std::string> shortNames = AssignShortNames(names);
    for (std::size_t i = 0; i < listing.size(); ++i) {
        const HostEntry& e = listing[i];
        if (!MatchesWildcard(pattern, e.name)) continue;
        const win::DWORD attributes =
            machine.AttributesOf(ChildWinPath(folder, e.name), e.isDirectory);
        out.push_back(MakeEntry(e, e.name, shortNames[i], attributes));
    }
}

// A pattern without wildcards names one entry: resolved directly, without reading the
// whole folder unless the entry needs a short name.
void AddSingle(const Machine& machine, const ResolvedPath& folder, std::string_view fullPath,
               std::vector<win::WIN32_FIND_DATAA>& out) {
    const ResolvedPath entry = machine.Resolve(fullPath);
    if (!entry.exists) return;
    const std::string name = entry.win.substr(entry.win.rfind('\\') + 1);
    std::string shortName = name;
    if (!IsValidShortName(name)) {
        const std::vector<std::string> names = ListHostNames(folder.host);
        const std::vector<std::string> shortNames = AssignShortNames(names);
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) shortName = shortNames[i];
        }
    }
    out.push_back(MakeEntry(StatHost(entry.host), name, shortName, machine.AttributesOf(entry)));
}

// A folder the host refuses to list is not an empty folder: the search is denied, as Windows
// denies it, instead of finding only "." and "..".
bool HostFolderOpens(const std::filesystem::path& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return false;
    ::closedir(dir);
    return true;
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
    const std::string_view folderText =
        cut == std::string_view::npos ? text : text.substr(0, cut + 1);
    const std::string_view pattern =
        cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);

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
        if (!HostFolderOpens(folder.host)) return FailSearch(ERROR_ACCESS_DENIED);
        AddDotEntries(*machine, folder, pattern, search->entries);
        AddListing(*machine, folder, pattern, search->entries);
    } else {
        AddSingle(*machine, folder, text, search->entries);
    }
    if (search->entries.empty()) return FailSearch(ERROR_FILE_NOT_FOUND);
    *lpFindFileData = search->entries[0];
    search->next = 1;
    return AddHandle(std::move(search));
}

BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
    auto* search = platform::HandleAs<platform::FindSearch>(hFindFile);
    if (!search || !lpFindFileData) return platform::FailCall(ERROR_INVALID_HANDLE);
    if (search->next >= search->entries.size()) return platform::FailCall(ERROR_NO_MORE_FILES);
    *lpFindFileData = search->entries[search->next++];
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
    if (!platform::HandleAs<platform::FindSearch>(hFindFile))
        return platform::FailCall(ERROR_INVALID_HANDLE);
    platform::RemoveHandle(hFindFile);
    return TRUE;
}

} // namespace win
