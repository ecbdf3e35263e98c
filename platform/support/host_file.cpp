/*
 * Reads whole host files and writes them, with every write asking CheckWrite first so that an
 * injected fault can cut it short or fail it. ReadHostFile reads fixed-size chunks until end of
 * file. WriteHost writes only the byte count the verdict allows and reports the injected fault or
 * the host errno in a HostWrite. WriteFileAtomically sends its bytes through WriteHost into the
 * file named by AtomicWriteTempPath, flushes it when asked, and renames it over the target.
 * Descriptor closes whatever descriptor an early return leaves open.
 */
#include "platform/support/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Message text for a failed write, tested in this order: a crash, then a full disk (injected
// DiskFull or a real ENOSPC), then any other injected fault, then the host's errno text.
std::string Describe(const HostWrite& w) {
    if (w.fault == WriteFaultKind::Crash) return "the writer crashed";
    if (w.diskFull()) return "disk full";
    if (w.fault) return "write failed";
    return std::strerror(w.hostError);
}

// Owns one POSIX descriptor and closes it on destruction when it is non-negative. Release hands
// the descriptor over and leaves -1, so the destructor does nothing. Copying is deleted so that
// one descriptor is never closed twice.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

} // namespace

// True for an injected DiskFull and also for a real write that failed with ENOSPC, so both read as
// "disk full".
bool HostWrite::diskFull() const {
    return fault == WriteFaultKind::DiskFull || hostError == ENOSPC;
}

Result<std::string> ReadHostFile(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    // O_CLOEXEC keeps the descriptor out of any program started by exec.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return Fail(name + ": cannot read (" + std::strerror(errno) + ")");
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            // A read interrupted by a signal is retried, not reported.
            if (errno == EINTR) continue;
            return Fail(name + ": cannot read (" + std::strerror(errno) + ")");
        }
        // A read of zero bytes is the end of the file.
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

HostWrite WriteHost(int fd, const std::filesystem::path& target, const void* data,
                    std::size_t size) {
    HostWrite result;
    // The verdict caps the loop. With no matching fault, allowed equals size, so the whole buffer
    // goes out. A Crash fault with bytes 10 on a 100-byte write gives allowed 10, so only 10 bytes
    // reach the file.
    const WriteVerdict verdict = CheckWrite(target, size);
    const char* bytes = static_cast<const char*>(data);
    // write may take fewer bytes than asked, so the loop resumes at `written` until `allowed`
    // bytes are out.
    while (result.written < verdict.allowed) {
        const ssize_t n = ::write(fd, bytes + result.written, verdict.allowed - result.written);
        if (n < 0) {
            if (errno == EINTR) continue;
            // A real failure leaves fault empty; written still counts the bytes that did reach the
            // file.
            result.hostError = errno;
            return result;
        }
        result.written += static_cast<std::size_t>(n);
    }
    // The fault is recorded only after the allowed prefix is written, so a cut-short write leaves
    // that prefix in the file.
    result.fault = verdict.fault;
    return result;
}

std::filesystem::path AtomicWriteTempPath(const std::filesystem::path& target) {
    // For "/m/machine.json" this gives "/m/.machine.json.new", in the same folder, so the later
    // rename never crosses filesystems.
    return target.parent_path() / ("." + target.filename().string() + ".new");
}

Result<void> WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                 Durability durability) {
    const std::string name = target.filename().string();
    const std::filesystem::path temp = AtomicWriteTempPath(target);
    // O_TRUNC empties a new file left behind by an earlier crash before it is reused.
    Descriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) return Fail(name + ": cannot write (" + std::strerror(errno) + ")");
    const HostWrite w = WriteHost(fd.get(), target, bytes.data(), bytes.size());
    // Tested before the !w.ok() branch, which would otherwise unlink the file.
    if (w.fault == WriteFaultKind::Crash) {
        // A crash leaves the half-written new file behind and never reaches the rename.
        ::close(fd.Release());
        return Fail(name + ": cannot write (" + Describe(w) + ")");
    }
    // fsync runs only after a good write and only for Flushed. When it fails, errno is fsync's,
    // and it is read on the next line.
    if (!w.ok() || (durability == Durability::Flushed && ::fsync(fd.get()) != 0)) {
        // The reason is taken before close and unlink can change errno.
        const std::string why = w.ok() ? std::strerror(errno) : Describe(w);
        ::close(fd.Release());
        ::unlink(temp.c_str());
        return Fail(name + ": cannot write (" + why + ")");
    }
    ::close(fd.Release());
    // rename replaces the target in one step. If it fails, the new file is removed and the target
    // keeps its old bytes.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        return Fail(name + ": cannot write (" + why + ")");
    }
    return {};
}

} // namespace platform
