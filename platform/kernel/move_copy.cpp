// MoveFileA and CopyFileA.
#include "platform/kernel/call_support.h"
#include "platform/kernel/file_rules.h"
#include "platform/kernel/win_errors.h"
#include "platform/kernel/win_files.h"
#include "platform/machine/folder_listing.h"
#include "platform/machine/win_path.h"
#include "platform/support/host_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Owns one host descriptor and closes it when it goes out of scope; copying is deleted so it is
// closed only once, and a negative value (a failed open) is never closed.
class HostFd {
  public:
    explicit HostFd(int fd) : fd_(fd) {}
    ~HostFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    HostFd(const HostFd&) = delete;
    HostFd& operator=(const HostFd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// The bytes and the time of last writing; a failed copy leaves no half file behind, as
// CopyFileA does. 0 or the error.
win::DWORD CopyHostFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    // With O_NOFOLLOW, a source whose last component is a symbolic link fails to open and is
    // refused as access denied.
    HostFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (in.get() < 0) return win::ERROR_ACCESS_DENIED;
    // An existing target is truncated; if it cannot be opened, nothing has been written, so there
    // is nothing to remove.
    HostFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (out.get() < 0) return win::ERROR_ACCESS_DENIED;
    char buffer[65536];
    win::DWORD error = 0;
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        // A read interrupted by a signal is retried, not treated as a fault.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = win::ERROR_READ_FAULT;
            break;
        }
        if (n == 0) break;
        // A failed write ends the copy; a full disk is told apart from other write faults.
        const HostWrite w = WriteHost(out.get(), to, buffer, static_cast<std::size_t>(n));
        if (!w.ok()) {
            error = w.diskFull() ? win::ERROR_DISK_FULL : win::ERROR_WRITE_FAULT;
            break;
        }
    }
    // The partly written target is unlinked while still open, which POSIX permits; the descriptor
    // closes when `out` is destroyed.
    if (error) {
        ::unlink(to.c_str());
        return error;
    }
    // The source's access and modification times are put on the copy; if fstat or futimens fails,
    // the copy still counts as done.
    struct stat st {};
    if (::fstat(in.get(), &st) == 0) {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out.get(), times);
    }
    return 0;
}

// The last name of a path as the caller wrote it (for a rename that changes only case).
std::string LastNameAsWritten(std::string_view path) {
    const ParsedWinPath parsed = ParseWinPath(path);
    return parsed.path.parts.empty() ? std::string() : parsed.path.parts.back();
}

} // namespace
} // namespace platform

namespace win {

BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName) {
    using namespace platform;
    Machine* machine = CallMachine();
    if (!machine) return FALSE;
    const ResolvedPath from = machine->Resolve(PathArg(lpExistingFileName));
    if (!NamesExisting(from)) return FailCall(NotFoundError(from));
    // A drive root cannot be moved.
    if (from.isRoot) return FailCall(ERROR_ACCESS_DENIED);
    const ResolvedPath to = machine->Resolve(PathArg(lpNewFileName));
    if (!to.ok()) return FailCall(to.error);
    if (to.isRoot) return FailCall(ERROR_ACCESS_DENIED);
    // The new name reaching the same host entry as the old one, as when a rename changes only case
    // ("a.txt" to "A.TXT"), is a rename in place, not a clash.
    const bool sameEntry = to.exists && to.host == from.host;
    if (to.exists && !sameEntry) return FailCall(ERROR_ALREADY_EXISTS);
    if (!to.exists && !to.parentExists) return FailCall(ERROR_PATH_NOT_FOUND);
    if (const DWORD refusal = MoveRefusal(*machine, from)) return FailCall(refusal);
    // A folder cannot move into itself or below itself, e.g. C:\a to C:\a\b.
    if (from.isDirectory && !sameEntry && IsAtOrBelow(to.win, from.win)) return FailCall(ERROR_ACCESS_DENIED);
    const bool otherDrive = from.drive->letter != to.drive->letter;
    // Only files can change drives: they may be copied and deleted below, but folders cannot.
    if (from.isDirectory && otherDrive) return FailCall(ERROR_NOT_SAME_DEVICE);

    const std::filesystem::path target =
        sameEntry ? from.host.parent_path() / LastNameAsWritten(PathArg(lpNewFileName)) : to.host;
    if (::rename(from.host.c_str(), target.c_str()) != 0) {
        // Drives on different host file systems: a file is copied and the original deleted.
        if (errno != EXDEV || from.isDirectory) return FailCall(ERROR_ACCESS_DENIED);
        if (const DWORD error = CopyHostFile(from.host, target)) return FailCall(error);
        ::unlink(from.host.c_str());
    }
    NoteFolderChange();
    (void)machine->MoveAttributes(from, machine->Resolve(PathArg(lpNewFileName)));
    return TRUE;
}

BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
    using namespace platform;
    Machine* machine = CallMachine();
    if (!machine) return FALSE;
    const ResolvedPath from = machine->Resolve(PathArg(lpExistingFileName));
    if (!NamesExisting(from)) return FailCall(NotFoundError(from));
    // The source is checked as opened for reading: a folder, or a file held exclusively, is
    // refused.
    if (const DWORD refusal = OpenRefusal(*machine, from, false)) return FailCall(refusal);
    const ResolvedPath to = machine->Resolve(PathArg(lpNewFileName));
    if (!to.ok()) return FailCall(to.error);
    if (to.exists) {
        if (to.isDirectory) return FailCall(ERROR_ACCESS_DENIED);
        if (bFailIfExists) return FailCall(ERROR_FILE_EXISTS);
        // Reached only when replacing is allowed: copying a file onto itself is refused as a
        // sharing violation.
        if (to.host == from.host) return FailCall(ERROR_SHARING_VIOLATION);
        // An existing target must be openable for writing, so a read-only or held target is
        // refused.
        if (const DWORD refusal = OpenRefusal(*machine, to, true)) return FailCall(refusal);
    } else if (!to.parentExists) {
        return FailCall(ERROR_PATH_NOT_FOUND);
    }
    // Called before the copy, so folders are marked changed even when the copy then fails.
    NoteFolderChange();
    if (const DWORD error = CopyHostFile(from.host, to.host)) return FailCall(error);
    // The copy takes the original's attributes.
    const ResolvedPath copy = machine->Resolve(PathArg(lpNewFileName));
    (void)machine->SetAttributes(copy, machine->AttributesOf(from));
    return TRUE;
}

} // namespace win
