#include "scan/walker.h"

#include "platform/crt/win_crt.h"
#include "platform/kernel/win_errors.h"
#include "platform/kernel/win_files.h"
#include "platform/kernel/win_handles.h"
#include "scan/file_checker.h"
#include "scan/pump.h"
#include "scan/shorten_path.h"
#include "state/notifications.h"
#include "state/scan_state.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

using PathText = FixedText<260>;

// Longest pattern that gets the drive-root preparation: "C:\" followed by "*.*".
constexpr std::size_t DriveRootPatternLength = 6;

// One FindFirstFileA search, closed when it goes.
class Search {
  public:
    explicit Search(const char* pattern) : handle_(win::FindFirstFileA(pattern, &entry_)) {}
    ~Search() {
        if (found()) win::FindClose(handle_);
    }
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    bool found() const { return handle_ != win::INVALID_HANDLE_VALUE; }
    bool Next() { return win::FindNextFileA(handle_, &entry_) != 0; }
    const char* name() const { return entry_.cFileName; }
    bool isFolder() const { return (entry_.dwFileAttributes & win::FILE_ATTRIBUTE_DIRECTORY) != 0; }

  private:
    win::WIN32_FIND_DATAA entry_{};
    win::HANDLE handle_;
};

enum class Built { Fits, NoDot, TooLong };

// The pattern cut at the character before its last "." (for "C:\dir\*.*": "C:\dir\"), then
// `name` and `tail` appended.
Built PathBeside(const char* pattern, const char* name, const char* tail, PathText& out) {
    const char* dot = std::strrchr(pattern, '.');
    if (dot == nullptr) return Built::NoDot;
    // A pattern that begins with its only "." keeps nothing of itself.
    const std::size_t keep = dot == pattern ? 0 : static_cast<std::size_t>(dot - pattern) - 1;
    if (!out.Set(std::string_view(pattern, keep)) || !out.Append(name) || !out.Append(tail)) {
        return Built::TooLong;
    }
    return Built::Fits;
}

void PrepareProgramFilesFollowUp(const char* searchPattern) {
    PathText& pattern = scanState.programFilesPattern;
    pattern.Set(searchPattern);
    const char* colon = std::strchr(pattern.c_str(), ':');
    if (colon == nullptr) return;
    pattern.Set(
        std::string_view(pattern.c_str(), static_cast<std::size_t>(colon - pattern.c_str()) + 1));
    pattern.Append("\\Program Files");
    // The existence test ignores case, so "PROGRAM FILES" is found here although the walk's
    // own test (case-sensitive) does not recognise it: that folder is walked twice.
    if (win::_access(pattern.c_str(), 0) == 0) {
        scanState.programFilesPending = 1;
        pattern.Append("\\*.*");
    }
}

// The entry in the current-file label, shortened to the label's width.
void ShowEntry(const PathText& entryPath) {
    char source[512] = {};
    char shortened[512] = {};
    scanState.displayPath.Set(entryPath.view());
    std::memcpy(source, scanState.displayPath.c_str(), scanState.displayPath.size());
    ShortenPath(source, shortened, ShownPathWidth);
    ShowProgressPath(shortened);
}

// The Windows path an entry would have had, for the list of what the scan could not look at.
std::string WholePath(const char* pattern, const char* name, const char* tail) {
    const char* dot = std::strrchr(pattern, '.');
    const std::size_t keep =
        dot == nullptr || dot == pattern ? 0 : static_cast<std::size_t>(dot - pattern) - 1;
    return std::string(pattern, keep) + name + tail;
}

// A search that found nothing because the folder could not be read, not because it is empty.
bool FolderUnreadable() {
    const win::DWORD error = win::GetLastError();
    return error != win::ERROR_FILE_NOT_FOUND && error != win::ERROR_NO_MORE_FILES;
}

bool PumpAndTestStop() {
    PumpMessages();
    return scanState.stopRequested;
}

} // namespace

std::int32_t WalkDirectory(const char* searchPattern) {
    scanState.processInfected = false;
    if (std::strlen(searchPattern) <= DriveRootPatternLength)
        PrepareProgramFilesFollowUp(searchPattern);

    // Entry pass: every entry shown, every file examined.
    {
        Search search(searchPattern);
        if (!search.found() && !scanState.memoryMode && FolderUnreadable()) {
            scanState.skipped.Add(WholePath(searchPattern, "", ""), SkipReason::FolderUnlisted);
        }
        if (search.found()) {
            do {
                if (PumpAndTestStop()) return 0;
                PathText entryPath;
                if (scanState.memoryMode) {
                    if (!entryPath.Set(searchPattern)) continue;
                } else {
                    const Built built = PathBeside(searchPattern, search.name(), "", entryPath);
                    if (built == Built::NoDot) return -1;
                    if (built == Built::TooLong) {
                        // A folder is counted by the folder pass, which would have entered it.
                        if (!search.isFolder()) {
                            scanState.skipped.Add(WholePath(searchPattern, search.name(), ""),
                                                  SkipReason::PathTooLong);
                        }
                        continue;
                    }
                }
                ShowEntry(entryPath);
                if (!search.isFolder()) {
                    // A file the checks could not open was not scanned: they count it as skipped.
                    const std::int32_t skippedBefore = scanState.skipped.count();
                    if (!scanState.memoryMode) ++scanState.filesScanned;
                    RunFileCheckers(entryPath.c_str());
                    if (!scanState.memoryMode && scanState.skipped.count() != skippedBefore)
                        --scanState.filesScanned;
                }
                if (PumpAndTestStop()) return 0;
            } while (search.Next());
        }
    }

    // Folder pass: the same search again, for the subfolders.
    PathText folderPattern;
    folderPattern.Set(searchPattern);
    if (const char* dot = std::strrchr(folderPattern.c_str(), '.')) {
        folderPattern.Set(std::string_view(
            folderPattern.c_str(), static_cast<std::size_t>(dot - folderPattern.c_str()) + 1));
    }
    if (!folderPattern.Append("*")) return scanState.filesScanned;
    Search search(folderPattern.c_str());
    if (!search.found()) return scanState.filesScanned;
    do {
        if (PumpAndTestStop()) return 0;
        if (!search.isFolder()) continue;
        if (std::strcmp(search.name(), ".") == 0 || std::strcmp(search.name(), "..") == 0) continue;
        PathText childPattern;
        const Built built = PathBeside(searchPattern, search.name(), "\\*.*", childPattern);
        if (built == Built::NoDot) return -1;
        if (built == Built::TooLong) {
            scanState.skipped.Add(WholePath(searchPattern, search.name(), ""),
                                  SkipReason::PathTooLong);
            continue;
        }
        if (std::strstr(childPattern.c_str(), "\\Program Files\\") != nullptr)
            scanState.programFilesVisited = 1;
        // A stopped walk (0) needs nothing here: the next pump and test end this level too.
        if (WalkDirectory(childPattern.c_str()) == -1) return -1;
    } while (search.Next());
    return scanState.filesScanned;
}
