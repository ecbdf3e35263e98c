/*
 * Answers what the host says about the entries of a drive, and keeps every place it returns inside
 * the drive's root. LookUp lstats one name: a plain entry comes back with its place extended, and
 * a link goes to FollowLink. FollowLink reads the link's target and hands its components to Walk,
 * which takes each step through LookUp again, so links inside links are followed with a depth that
 * grows by one per link. The public functions wrap these: StatHost and FromHostStat convert stat
 * results, LookUpInside starts at depth zero, and EntryAt does its first lstat through an open
 * folder descriptor.
 */
#include "platform/machine/host_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>


namespace platform {
namespace {

// Links followed in one name before it counts as a loop (the host's own limit).
constexpr int kMaxLinks = 40;

HostEntry FromStat(std::string name, const struct stat& st) {
    HostEntry e;
    e.name = std::move(name);
    e.exists = true;
    e.isDirectory = S_ISDIR(st.st_mode);
    // A folder's size is always 0, whatever st_size holds for it.
    e.size = e.isDirectory ? 0 : static_cast<std::uint64_t>(st.st_size);
    // Nanoseconds since 1970: 2 s and 5 ns give 2000000005.
    e.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    e.id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    return e;
}

std::optional<std::string> ReadLink(const std::filesystem::path& link) {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
        if (n < 0) return std::nullopt;
        // readlink neither terminates nor reports truncation, so a result that fills the buffer
        // may be cut; the buffer doubles (256, 512, …) until the target fits with room to spare.
        if (static_cast<std::size_t>(n) < target.size()) {
            target.resize(static_cast<std::size_t>(n));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

// The components of `path` below `root` when it lies there (both lexically normal).
std::optional<InsidePath> Below(const std::filesystem::path& root,
                                const std::filesystem::path& path) {
    auto r = root.begin();
    auto p = path.begin();
    // An empty root component, left by a trailing separator, ends the prefix; each other root
    // component must equal the path's component at the same position.
    for (; r != root.end() && !r->empty(); ++r, ++p) {
        if (p == path.end() || *p != *r) return std::nullopt;
    }
    InsidePath parts;
    for (; p != path.end(); ++p) {
        // Empty components from a trailing separator are dropped.
        if (!p->empty()) parts.push_back(p->string());
    }
    return parts;
}

std::optional<InsideEntry> Walk(const std::filesystem::path& root, const InsidePath& start,
                                const InsidePath& steps, int depth);
std::optional<InsideEntry> LookUp(const std::filesystem::path& root, const InsidePath& folder,
                                  const std::string& name, int depth);

// Where the link `name` in `folder` leads, when that stays inside the drive.
std::optional<InsideEntry> FollowLink(const std::filesystem::path& root, const InsidePath& folder,
                                      const std::string& name, int depth) {
    // The first link is followed at depth 0 and each further one a step deeper, so a chain of 41
    // links resolves and a 42nd fails as a loop.
    if (depth > kMaxLinks) return std::nullopt;
    const auto target = ReadLink(HostPathOf(root, folder) / name);
    // An unreadable or empty target names nothing.
    if (!target || target->empty()) return std::nullopt;
    const std::filesystem::path targetPath(*target);
    if (targetPath.is_absolute()) {
        // An absolute target counts when it names the drive's folder as the machine gives
        // it or as it really is (the root may itself be a link).
        const std::filesystem::path normal = targetPath.lexically_normal();
        std::optional<InsidePath> steps = Below(root.lexically_normal(), normal);
        if (!steps) {
            std::error_code ec;
            const std::filesystem::path real = std::filesystem::canonical(root, ec);
            // Tried only when the root as given is not a prefix; if canonicalising fails, steps
            // stays empty and the link names nothing.
            if (!ec) steps = Below(real, normal);
        }
        if (!steps) return std::nullopt;
        // An absolute target restarts at the root: with root /mnt/c and target /mnt/c/a/b, the
        // walk takes a, then b.
        return Walk(root, {}, *steps, depth + 1);
    }
    InsidePath steps;
    for (const auto& part : targetPath)
        steps.push_back(part.string());
    // A relative target is walked from the folder holding the link, so a ".." in it goes up from
    // there.
    return Walk(root, folder, steps, depth + 1);
}

// From the place `start`, each of `steps` in turn ("." stays, ".." goes up but never
// above the root, links followed inside the drive).
std::optional<InsideEntry> Walk(const std::filesystem::path& root, const InsidePath& start,
                                const InsidePath& steps, int depth) {
    InsideEntry at;
    at.place = start;
    at.entry = StatHost(HostPathOf(root, start));
    // A missing start also fails here, since a default entry has isDirectory false.
    if (!at.entry.isDirectory) return std::nullopt;
    for (const std::string& step : steps) {
        if (step.empty() || step == ".") continue;
        // Only a folder can take another step: a file followed by a further step fails.
        if (!at.entry.isDirectory) return std::nullopt;
        if (step == "..") {
            if (at.place.empty()) return std::nullopt; // above the drive
            // Places hold no links, so going up means dropping the last component, not returning
            // to wherever a link came from.
            at.place.pop_back();
            at.entry = StatHost(HostPathOf(root, at.place));
            if (!at.entry.exists) return std::nullopt;
            continue;
        }
        auto next = LookUp(root, at.place, step, depth);
        if (!next) return std::nullopt;
        at.place = std::move(next->place);
        at.entry = std::move(next->entry);
    }
    return at;
}

std::optional<InsideEntry> LookUp(const std::filesystem::path& root, const InsidePath& folder,
                                  const std::string& name, int depth) {
    struct stat st {};
    if (::lstat((HostPathOf(root, folder) / name).c_str(), &st) != 0) return std::nullopt;
    if (!S_ISLNK(st.st_mode)) {
        // A plain entry: not a link, and its place is the folder plus this name.
        InsideEntry e{FromStat(name, st), folder, false};
        e.place.push_back(name);
        return e;
    }
    auto target = FollowLink(root, folder, name, depth);
    if (!target) return std::nullopt;
    // The result keeps the link's own name but carries the target's kind, size, time, identity and
    // place.
    target->entry.name = name;
    target->isLink = true;
    return target;
}

} // namespace

HostEntry StatHost(const std::filesystem::path& path) {
    struct stat st {};
    // stat follows links; a failed stat gives a default entry with exists false.
    if (::stat(path.c_str(), &st) != 0) return {};
    return FromStat(path.filename().string(), st);
}

HostEntry FromHostStat(std::string name, const struct ::stat& st) {
    return FromStat(std::move(name), st);
}

std::optional<InsideEntry> LookUpInside(const std::filesystem::path& root, const InsidePath& folder,
                                        const std::string& name) {
    return LookUp(root, folder, name, 0);
}

std::filesystem::path HostPathOf(const std::filesystem::path& root, const InsidePath& place) {
    std::filesystem::path path = root;
    for (const std::string& part : place)
        path /= part;
    return path;
}

HostEntry EntryAt(const std::filesystem::path& root, const InsidePath& folder, int folderFd,
                  const std::string& name) {
    struct stat st {};
    // The name itself is examined relative to the open folder; a name gone since the listing gives
    // a default entry.
    if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
    if (!S_ISLNK(st.st_mode)) return FromStat(name, st);
    // A link is resolved by path from the root and folder through LookUp, not through folderFd.
    auto target = LookUp(root, folder, name, 0);
    if (!target || target->entry.isDirectory) return {};
    return std::move(target->entry);
}

} // namespace platform
