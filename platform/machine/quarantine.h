// The machine's quarantine: before a file of the machine is deleted or overwritten (by the
// program's calls or by the pending operations of a restart), a copy of it is kept in the
// machine folder, outside every drive:
//
//   quarantine/manifest.json   {"format": 1, "nextId": 2, "items": [{"id": 1, "path": ...}]}
//   quarantine/1.bin           the bytes of item 1
//
// Each item records the file's Windows path, size, SHA-256, attributes, the host's time (UTC;
// the machine's own clock only counts ticks) and the operation that took the file. The copy and
// then the manifest are written atomically before the file goes; when either cannot be written
// the file is not deleted, so nothing is ever lost. machine.json's "quarantine": false turns
// it off. The program sees none of this: the file is gone for it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/support/result.h"
#include "platform/win_types.h"

namespace platform {

inline constexpr char kQuarantineFolder[] = "quarantine";

// What took the file.
enum class QuarantineOperation {
    Delete,         // DeleteFileA
    Replace,        // MoveFileExA with MOVEFILE_REPLACE_EXISTING moved another file over it
    DeleteAtStart,  // a pending deletion carried out by a restart
    ReplaceAtStart, // a pending move carried out by a restart replaced it
};
// "delete", "replace", "delete at start", "replace at start"
const char* QuarantineOperationName(QuarantineOperation operation);

struct QuarantineItem {
    std::uint64_t id = 0;
    std::string path; // Windows path, as on disk
    std::uint64_t size = 0;
    std::string sha256; // 64 lower-case hexadecimal digits
    win::DWORD attributes = 0;
    std::string time; // "2026-12-13T08:50:00Z"
    std::string operation;
};

// Keeps a copy of the existing file `file` (a folder is not kept) before it goes; does nothing
// when the machine's quarantine is off. The attributes kept are those the file had before the
// running program first changed them. A failure means the copy could not be kept, and the
// caller must then leave the file where it is.
Result<void> KeepInQuarantine(Machine& machine, const ResolvedPath& file,
                              QuarantineOperation operation);

// The items, oldest first; none when the machine has no quarantine yet. A damaged manifest is
// refused with its file and field named.
Result<std::vector<QuarantineItem>> QuarantineItems(const std::filesystem::path& machineFolder);

// Puts the item's bytes and attributes back at its path (making missing folders) and takes it
// out of the quarantine. Refused, with nothing changed, when a file or folder stands at the
// path now, when there is no such item, or when the kept copy no longer has its SHA-256.
// Answers the path restored.
Result<std::string> RestoreFromQuarantine(Machine& machine, std::uint64_t id);

// Empties the quarantine: the manifest first (written empty, also over a damaged one), then the
// copies. Ids already given are not given again.
Result<void> PurgeQuarantine(const Machine& machine);

} // namespace platform
