// Whole-file reads and writes of host files for the platform, every write through the
// fault injection of write_faults.h.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/support/result.h"
#include "platform/support/write_faults.h"

namespace platform {

// The whole file's bytes. The message names the file by its name only.
Result<std::string> ReadHostFile(const std::filesystem::path& path);

// One write of `size` bytes to an open host descriptor whose file is `target`, short only
// when the disk (or an injected fault) says so.
struct HostWrite {
    std::size_t written = 0;
    std::optional<WriteFaultKind> fault; // an injected fault struck
    int hostError = 0;                   // errno of a real failure
    bool ok() const { return !fault && hostError == 0; }
    bool diskFull() const;
};
HostWrite WriteHost(int fd, const std::filesystem::path& target, const void* data, std::size_t size);

// Replaces `target` as a whole or not at all: the bytes go to a new file beside it, which
// is flushed and then renamed over the target. A crash at any moment leaves either the old
// or the new file; a failed write removes the new file again. Flushing guards against a
// power cut as well; a scratch machine of a test, gone when the test ends, skips it.
enum class Durability { Flushed, Scratch };
Result<void> WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                 Durability durability = Durability::Flushed);

// Name of the new file that WriteFileAtomically writes beside `target` (a loader ignores it).
std::filesystem::path AtomicWriteTempPath(const std::filesystem::path& target);

} // namespace platform
