// What the host says about its files: one entry's kind, size and time, and a folder's
// entries in the listing order of the machine (without regard to case).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct HostEntry {
    std::string name;
    bool exists = false;
    bool isDirectory = false;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0; // since 1970, UTC
};

// Follows symbolic links, as a mounted partition would show their targets.
HostEntry StatHost(const std::filesystem::path& path);

// Entries of a folder ("." and ".." left out), in listing order; empty when it cannot be
// read.
std::vector<HostEntry> ListHostFolder(const std::filesystem::path& folder);

// Only the names, in listing order (no per-entry status query).
std::vector<std::string> ListHostNames(const std::filesystem::path& folder);

} // namespace platform
