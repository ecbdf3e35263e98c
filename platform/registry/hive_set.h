// The hive files a registry is kept in besides its text file: each holds one key of the tree
// (HKEY_LOCAL_MACHINE\SOFTWARE, HKEY_LOCAL_MACHINE\SYSTEM, HKEY_CURRENT_USER, ...) and
// everything below it; the rest of the tree stays in the text file.
//
// A hive is read whole into the tree when it is mounted, and what was read is kept. Saving
// writes into each hive only what changed since (hive_file.h). Before a hive is changed the
// first time, its original is copied into the backup folder, once: a copy that is already
// there is never replaced, so it is the hive as it was before any run.
#pragma once

#include "platform/registry/tree.h"
#include "platform/support/host_file.h"
#include "platform/support/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The keys a hive may hold: a key right below HKEY_LOCAL_MACHINE, or HKEY_CURRENT_USER.
struct HiveKey {
    bool currentUser = false;
    std::string name; // below HKEY_LOCAL_MACHINE; empty for HKEY_CURRENT_USER
};
// "HKEY_LOCAL_MACHINE\SOFTWARE" -> {false, "SOFTWARE"}; nothing for a key that cannot hold one.
std::optional<HiveKey> ParseHiveKey(std::string_view key);
inline constexpr const char* kHiveKeyRule = "HKEY_LOCAL_MACHINE\\NAME or HKEY_CURRENT_USER";

class HiveSet {
  public:
    // Reads the hive file into the tree at `key` (replacing what the tree held there).
    Result<void> Mount(RegistryTree& tree, std::string_view key, const std::filesystem::path& file);
    bool empty() const { return hives_.empty(); }

    // The tree without the keys the hives hold: what the text file keeps.
    RegistryTree Outside(const RegistryTree& tree) const;

    // Writes every hive whose key changed since it was read or last written. The first
    // failure ends the save with a message that names the file; that hive is left as it was.
    Result<void> Save(const RegistryTree& tree, const std::filesystem::path& backups,
                      Durability durability);

  private:
    struct Hive {
        HiveKey key;
        std::filesystem::path file;
        RegKey held; // what the file holds
    };
    std::vector<Hive> hives_;
};

} // namespace platform
