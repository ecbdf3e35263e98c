#include "platform/machine/host_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "platform/support/text.h"

namespace platform {
namespace {

HostEntry FromStat(std::string name, const struct stat& st) {
    HostEntry e;
    e.name = std::move(name);
    e.exists = true;
    e.isDirectory = S_ISDIR(st.st_mode);
    e.size = e.isDirectory ? 0 : static_cast<std::uint64_t>(st.st_size);
    e.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return e;
}

bool IsDotEntry(const char* name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

class Folder {
  public:
    explicit Folder(const std::filesystem::path& path) : dir_(::opendir(path.c_str())) {}
    ~Folder() {
        if (dir_) ::closedir(dir_);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    DIR* get() const { return dir_; }

  private:
    DIR* dir_;
};

} // namespace

HostEntry StatHost(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return FromStat(path.filename().string(), st);
}

std::vector<HostEntry> ListHostFolder(const std::filesystem::path& folder) {
    std::vector<HostEntry> entries;
    Folder dir(folder);
    if (!dir.get()) return entries;
    const int fd = ::dirfd(dir.get());
    while (const dirent* d = ::readdir(dir.get())) {
        if (IsDotEntry(d->d_name)) continue;
        struct stat st {};
        if (::fstatat(fd, d->d_name, &st, 0) != 0) continue; // a dangling link: not a file
        entries.push_back(FromStat(d->d_name, st));
    }
    std::sort(entries.begin(), entries.end(),
              [](const HostEntry& a, const HostEntry& b) { return ListingLess(a.name, b.name); });
    return entries;
}

std::vector<std::string> ListHostNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    Folder dir(folder);
    if (!dir.get()) return names;
    while (const dirent* d = ::readdir(dir.get())) {
        if (!IsDotEntry(d->d_name)) names.emplace_back(d->d_name);
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return ListingLess(a, b); });
    return names;
}

} // namespace platform
