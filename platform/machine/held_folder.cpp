#include "platform/machine/held_folder.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// What `path` names from `from` (a descriptor, or the current folder for an absolute path),
// none of its components a link; -1 when there is none.
int OpenWithoutLinks(int from, const char* path, int flags, std::uint64_t beneath) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags | O_NOFOLLOW | O_CLOEXEC);
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | beneath;
    return static_cast<int>(::syscall(SYS_openat2, from, path, &how, sizeof how));
}

} // namespace

int OpenBelowRootWithoutLinks(const std::string& root, const std::string& host, int flags) {
    const int fd = OpenWithoutLinks(AT_FDCWD, host.c_str(), flags, 0);
    if (fd >= 0 || errno != ELOOP || !host.starts_with(root)) return fd;
    // A link on the way: above the root (the drive's own folder may be one, and it is
    // followed as it is now) or below it (then nothing is opened).
    std::size_t below = root.size();
    while (below < host.size() && host[below] == '/')
        ++below;
    if (below == host.size()) return -1;
    const int rootFd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0) return -1;
    const int inside = OpenWithoutLinks(rootFd, host.c_str() + below, flags, RESOLVE_BENEATH);
    ::close(rootFd);
    return inside;
}

std::shared_ptr<const HeldFolder> HeldFolder::Open(const std::string& root, std::string host) {
    const int fd = OpenBelowRootWithoutLinks(root, host, O_PATH | O_DIRECTORY);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::shared_ptr<const HeldFolder>(new HeldFolder(fd, std::move(host), FromHostStat({}, st)));
}

HeldFolder::~HeldFolder() {
    ::close(fd_);
}

} // namespace platform
