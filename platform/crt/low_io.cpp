// _open, _read, _write, _lseek, _filelength, _close, _access on the current machine.
// Offsets and lengths are those of a 32-bit run-time: a `long` of the program is 32 bits
// wide on Windows, so a value the program passes is taken modulo 2^32 as a signed number,
// and a position or length beyond 2^31 - 1 cannot be reported (-1).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/crt/descriptors.h"
#include "platform/crt/text_mode.h"
#include "platform/crt/win_crt.h"
#include "platform/kernel/call_support.h"
#include "platform/kernel/file_rules.h"
#include "platform/kernel/win_errors.h"
#include "platform/kernel/win_files.h"
#include "platform/machine/folder_listing.h"
#include "platform/support/host_file.h"

namespace platform {
namespace {

int IoFail(win::DWORD error) {
    win::SetLastError(error);
    return -1;
}

win::DWORD WriteError(const HostWrite& w) {
    return w.diskFull() ? win::ERROR_DISK_FULL : win::ERROR_WRITE_FAULT;
}

int ReadText(Descriptor& d, char* out, unsigned count) {
    const ssize_t n = ::read(d.host, out, count);
    if (n <= 0) return n < 0 ? IoFail(win::ERROR_READ_FAULT) : 0;
    auto peekLf = [&] {
        char next = 0;
        if (::read(d.host, &next, 1) != 1) return false;
        if (next == '\n') return true;
        ::lseek(d.host, -1, SEEK_CUR);
        return false;
    };
    std::size_t consumed = 0;
    const std::size_t kept = TranslateRead(out, static_cast<std::size_t>(n), peekLf, &consumed);
    // Stop at the Ctrl-Z: every later read finds it again and ends there.
    if (consumed < static_cast<std::size_t>(n)) ::lseek(d.host, -(n - static_cast<ssize_t>(consumed)), SEEK_CUR);
    return static_cast<int>(kept);
}

int WriteBytes(Descriptor& d, const char* bytes, std::size_t count) {
    if (d.append) ::lseek(d.host, 0, SEEK_END);
    if (!d.text) {
        const HostWrite w = WriteHost(d.host, d.hostPath, bytes, count);
        if (w.ok()) return static_cast<int>(count);
        win::SetLastError(WriteError(w));
        return w.written ? static_cast<int>(w.written) : -1;
    }
    const std::string_view source(bytes, count);
    const std::string translated = TranslateWrite(source);
    const HostWrite w = WriteHost(d.host, d.hostPath, translated.data(), translated.size());
    if (w.ok()) return static_cast<int>(count);
    win::SetLastError(WriteError(w));
    const std::size_t done = SourceBytesWritten(source, w.written);
    return done ? static_cast<int>(done) : -1;
}

// Reads at the descriptor's own position: from the first block when the bytes are there,
// the rest (or all) from the host, as one read of the host would give them.
int ReadAhead(Descriptor& d, char* out, unsigned count) {
    if (!d.aheadLoaded) {
        d.ahead = TakeAheadBuffer();
        d.ahead.resize(kReadAheadBlock);
        const ssize_t n = ::pread(d.host, d.ahead.data(), d.ahead.size(), 0);
        d.ahead.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        d.aheadLoaded = n >= 0;
    }
    std::size_t served = 0;
    if (d.position < static_cast<std::int64_t>(d.ahead.size())) {
        const auto from = static_cast<std::size_t>(d.position);
        served = std::min<std::size_t>(count, d.ahead.size() - from);
        std::memcpy(out, d.ahead.data() + from, served);
        // Served whole from the block: the host is not asked.
        if (served == count) {
            d.position += static_cast<std::int64_t>(served);
            return static_cast<int>(served);
        }
    }
    const ssize_t n = ::pread(d.host, out + served, count - served,
                              d.position + static_cast<std::int64_t>(served));
    if (n < 0 && served == 0) return IoFail(win::ERROR_READ_FAULT);
    const std::size_t total = served + static_cast<std::size_t>(std::max<ssize_t>(n, 0));
    d.position += static_cast<std::int64_t>(total);
    return static_cast<int>(total);
}

struct OpenMode {
    bool read = false;
    bool write = false;
    bool text = true;
};

std::optional<OpenMode> ParseOpenFlags(int oflag) {
    OpenMode mode;
    switch (oflag & 3) {
    case win::_O_RDONLY: mode.read = true; break;
    case win::_O_WRONLY: mode.write = true; break;
    case win::_O_RDWR: mode.read = mode.write = true; break;
    default: return std::nullopt;
    }
    if ((oflag & win::_O_TEXT) && (oflag & win::_O_BINARY)) return std::nullopt;
    mode.text = !(oflag & win::_O_BINARY); // text is the run-time's default mode
    return mode;
}

} // namespace
} // namespace platform

namespace win {

int _open(const char* path, int oflag, int pmode) {
    using namespace platform;
    Machine* machine = CallMachine();
    if (!machine) return -1;
    const auto mode = ParseOpenFlags(oflag);
    if (!mode) return IoFail(ERROR_INVALID_PARAMETER);
    const bool create = oflag & _O_CREAT;
    const bool truncate = oflag & _O_TRUNC;
    // A file read in a folder found before (a walk opens one file after another) is opened
    // at once and the rules asked with what was opened; anything else is resolved first.
    std::optional<OpenedEntry> known;
    if (!mode->write && !create && !truncate) known = machine->OpenKnown(PathArg(path), O_RDONLY);
    if (known) {
        if (const DWORD refusal = OpenRefusal(*machine, known->path, false)) {
            ::close(known->fd);
            return IoFail(refusal);
        }
    }
    ResolvedPath r = known ? std::move(known->path) : machine->Resolve(PathArg(path));
    if (!r.ok()) return IoFail(r.error);
    int hostFlags = O_CLOEXEC | O_NOFOLLOW |
                    (mode->read && mode->write ? O_RDWR
                     : mode->write             ? O_WRONLY
                                               : O_RDONLY);
    if (known) {
        // Opened and allowed above.
    } else if (NamesExisting(r)) {
        if (create && (oflag & _O_EXCL)) return IoFail(ERROR_FILE_EXISTS);
        if (const DWORD refusal = OpenRefusal(*machine, r, mode->write || truncate)) return IoFail(refusal);
        // Emptying needs a writable host descriptor even when the program only reads.
        if (truncate)
            hostFlags =
                mode->write ? (hostFlags | O_TRUNC) : (O_CLOEXEC | O_NOFOLLOW | O_RDWR | O_TRUNC);
    } else if (r.exists) {
        return IoFail(NotFoundError(r));
    } else if (!create) {
        return IoFail(r.MissingError());
    } else if (!r.parentExists) {
        return IoFail(ERROR_PATH_NOT_FOUND);
    } else {
        hostFlags |= O_CREAT | O_EXCL;
    }
    // In a folder held open, relative to it: the host does not walk the whole path again.
    const int host = known      ? known->fd
                     : r.folder ? ::openat(r.folder->fd(), r.place.back().c_str(), hostFlags, 0644)
                                : ::open(r.host.c_str(), hostFlags, 0644);
    if (host < 0) return IoFail(errno == ENOSPC ? ERROR_DISK_FULL : ERROR_ACCESS_DENIED);
    const bool created = hostFlags & O_CREAT;
    if (created) NoteFolderChange();
    Descriptor d;
    d.host = host;
    // A file just made may have to go again below, by this path.
    d.hostPath = created ? r.host : std::move(r.host);
    d.canRead = mode->read;
    d.canWrite = mode->write;
    d.append = (oflag & _O_APPEND) != 0;
    d.text = mode->text;
    d.readsAhead = mode->read && !mode->write && !mode->text;
    const int fd = AddDescriptor(std::move(d));
    if (fd < 0) {
        ::close(host);
        if (created) ::unlink(r.host.c_str());
        return IoFail(ERROR_TOO_MANY_OPEN_FILES);
    }
    // As the Windows run-time does: a file created without write permission is read-only
    // from then on, though this descriptor may still write it.
    if (created && !(pmode & _S_IWRITE)) {
        (void)machine->SetAttributes(machine->Resolve(PathArg(path)), FILE_ATTRIBUTE_READONLY);
    }
    return fd;
}

int _read(int fd, void* buffer, unsigned int count) {
    using namespace platform;
    Descriptor* d = FindDescriptor(fd);
    if (!d) return IoFail(ERROR_INVALID_HANDLE);
    if (!d->canRead) return IoFail(ERROR_ACCESS_DENIED);
    if (count > static_cast<unsigned>(INT_MAX) || !buffer) return IoFail(ERROR_INVALID_PARAMETER);
    if (count == 0) return 0;
    char* out = static_cast<char*>(buffer);
    if (d->text) return ReadText(*d, out, count);
    if (d->readsAhead) return ReadAhead(*d, out, count);
    const ssize_t n = ::read(d->host, out, count);
    return n < 0 ? IoFail(ERROR_READ_FAULT) : static_cast<int>(n);
}

int _write(int fd, const void* buffer, unsigned int count) {
    using namespace platform;
    Descriptor* d = FindDescriptor(fd);
    if (!d) return IoFail(ERROR_INVALID_HANDLE);
    if (!d->canWrite) return IoFail(ERROR_ACCESS_DENIED);
    if (count > static_cast<unsigned>(INT_MAX) || (!buffer && count)) return IoFail(ERROR_INVALID_PARAMETER);
    if (count == 0) return 0;
    return WriteBytes(*d, static_cast<const char*>(buffer), count);
}

long _lseek(int fd, long offset, int origin) {
    using namespace platform;
    Descriptor* d = FindDescriptor(fd);
    if (!d) return IoFail(ERROR_INVALID_HANDLE);
    const auto offset32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(offset));
    std::int64_t base = 0;
    struct stat st {};
    switch (origin) {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = d->readsAhead ? d->position : ::lseek(d->host, 0, SEEK_CUR);
        break;
    case SEEK_END:
        base = ::fstat(d->host, &st) == 0 ? st.st_size : -1;
        break;
    default:
        return IoFail(ERROR_INVALID_PARAMETER);
    }
    if (base < 0) return IoFail(ERROR_INVALID_PARAMETER);
    // A position before the start, or one a 32-bit long cannot hold, is refused and the
    // position stays where it was.
    const std::int64_t target = base + offset32;
    if (target < 0 || target > INT32_MAX) return IoFail(ERROR_INVALID_PARAMETER);
    if (d->readsAhead) {
        d->position = target;
        return static_cast<long>(target);
    }
    if (::lseek(d->host, target, SEEK_SET) < 0) return IoFail(ERROR_INVALID_PARAMETER);
    return static_cast<long>(target);
}

long _filelength(int fd) {
    using namespace platform;
    Descriptor* d = FindDescriptor(fd);
    if (!d) return IoFail(ERROR_INVALID_HANDLE);
    struct stat st {};
    if (::fstat(d->host, &st) != 0) return IoFail(ERROR_INVALID_HANDLE);
    if (st.st_size > INT32_MAX) return IoFail(ERROR_INVALID_PARAMETER);
    return static_cast<long>(st.st_size);
}

int _close(int fd) { return platform::CloseDescriptor(fd) ? 0 : platform::IoFail(ERROR_INVALID_HANDLE); }

int _access(const char* path, int mode) {
    using namespace platform;
    Machine* machine = CallMachine();
    if (!machine) return -1;
    if (mode != 0 && mode != 2 && mode != 4 && mode != 6) return IoFail(ERROR_INVALID_PARAMETER);
    const ResolvedPath r = machine->Resolve(PathArg(path));
    if (!NamesExisting(r)) return IoFail(NotFoundError(r));
    if ((mode & 2) && !r.isDirectory && (machine->AttributesOf(r) & FILE_ATTRIBUTE_READONLY)) {
        return IoFail(ERROR_ACCESS_DENIED);
    }
    return 0;
}

} // namespace win
