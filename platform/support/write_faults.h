// Writes that fail on purpose, so that a test can show what a failing disk does to the
// machine and to the program: a write that fails, a disk that is full, a crash in the
// middle of a write. Every writer of host files in the platform asks CheckWrite before it
// writes (the machine's own files, the run-time's _write, CopyFileA).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

enum class WriteFaultKind {
    Fail,     // this one write fails; nothing of it reaches the disk
    DiskFull, // `bytes` more bytes fit, then every later write fails until the faults are cleared
    Crash,    // the writer dies after `bytes` bytes: no clean-up, no rename, as after a power cut
};

struct WriteFault {
    WriteFaultKind kind = WriteFaultKind::Fail;
    // Only writes to a host file of this name ("machine.json", "wininit.ini"); compared
    // without regard to case. Empty: any file.
    std::string fileName;
    // How many matching writes still succeed before the fault strikes.
    int skip = 0;
    // DiskFull and Crash: how many bytes of the striking write still reach the file.
    std::uint64_t bytes = 0;
};

void InjectWriteFault(WriteFault fault);
void ClearWriteFaults();

// Installs a fault for the lifetime of the object (tests).
class ScopedWriteFault {
  public:
    explicit ScopedWriteFault(WriteFault fault) { InjectWriteFault(std::move(fault)); }
    ~ScopedWriteFault() { ClearWriteFaults(); }
    ScopedWriteFault(const ScopedWriteFault&) = delete;
    ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;
};

// The writer's question before writing `size` bytes to `target`: how many of them may be
// written, and which fault (if any) ends the write after those.
struct WriteVerdict {
    std::size_t allowed = 0;
    std::optional<WriteFaultKind> fault;
};
WriteVerdict CheckWrite(const std::filesystem::path& target, std::size_t size);

} // namespace platform
