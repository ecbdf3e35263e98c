// Registry hive files, the binary files Windows NT keeps its registry in
// (system32\config\software, system, a user's NTUSER.DAT), read and written with hivex.
//
// Reading gives a key of the tree: the hive's root key's values and subkeys, names in UTF-8
// as the hive holds them (a name may hold a NUL), string data from its UTF-16LE bytes
// (SetUnicodeData, so nothing outside the code page is lost), every other type's bytes as
// they are. Writing never rebuilds a hive: it opens the file and applies the difference
// between the key as it was read and the key as it is now (deleted keys, deleted, changed
// and new values, new keys), so that everything untouched stays as Windows wrote it. The
// changed hive goes to a new file beside the old one, is flushed, then renamed over it: a
// write that fails leaves the file exactly as it was.
#pragma once

#include "platform/registry/tree.h"
#include "platform/support/host_file.h"
#include "platform/support/result.h"

#include <filesystem>

namespace platform {

// The hive's contents as a key named `name`. A file that is not a hive, or a damaged one, is
// refused with a message that names the file.
Result<RegKey> ReadHive(const std::filesystem::path& file, std::string name = {});

// Writes the difference from `before` (what the file holds now, as ReadHive gave it) to
// `after` into the file.
Result<void> WriteHiveChanges(const std::filesystem::path& file, const RegKey& before,
                              const RegKey& after, Durability durability = Durability::Flushed);

// A deep copy of a key (names, values and subkeys; no handle watches the copy).
RegKey CopyKey(const RegKey& key);

} // namespace platform
