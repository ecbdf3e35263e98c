#include "platform/machine/held_folder.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// The folder `path` names from `from` (a descriptor, or the current folder for an absolute
// path), none of its components a link; -1 when there is none.
int OpenWithoutLinks(int from, const char* path, std::uint64_t beneath) {
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | beneath;
    return static_cast<int>(::syscall(SYS_openat2, from, path, &how, sizeof how));
}

} // namespace

std::shared_ptr<const HeldFolder> HeldFolder::Open(const std::string& root, std::string host) {
    int fd = OpenWithoutLinks(AT_FDCWD, host.c_str(), 0);
    if (fd < 0 && errno == ELOOP && host.starts_with(root)) {
        // A link on the way: above the root (the drive's own folder may be one, and it is
        // followed as it is now) or below it (then the path is not held).
        std::size_t below = root.size();
        while (below < host.size() && host[below] == '/')
            ++below;
        if (below == host.size()) return nullptr;
        const int rootFd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (rootFd < 0) return nullptr;
        fd = OpenWithoutLinks(rootFd, host.c_str() + below, RESOLVE_BENEATH);
        ::close(rootFd);
    }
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
