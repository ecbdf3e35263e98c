// fopen, fgets, fclose: buffered streams over the run-time's descriptors. A text-mode
// stream reads through a text-mode descriptor, so CR LF arrives as LF.
#include <array>
#include <cstring>
#include <optional>

#include "platform/crt/win_crt.h"
#include "platform/kernel/win_errors.h"

namespace win {

struct FILE {
    int fd = -1;
    std::array<char, 4096> buffer{};
    std::size_t pos = 0;
    std::size_t len = 0;
    bool eof = false;
    bool error = false;
};

namespace {

// "r", "w", "a", each with an optional "+", and "b" or "t" anywhere after the first letter;
// other letters of the Windows run-time's modes (c, n, S, R, T, D) change nothing here.
std::optional<int> OpenFlags(const char* mode) {
    if (!mode) return std::nullopt;
    int flags = 0;
    switch (mode[0]) {
    case 'r': flags = _O_RDONLY; break;
    case 'w': flags = _O_WRONLY | _O_CREAT | _O_TRUNC; break;
    case 'a': flags = _O_WRONLY | _O_CREAT | _O_APPEND; break;
    default: return std::nullopt;
    }
    bool text = false, binary = false;
    for (const char* p = mode + 1; *p; ++p) {
        switch (*p) {
        case '+': flags = (flags & ~(_O_WRONLY | _O_RDONLY)) | _O_RDWR; break;
        case 'b': binary = true; break;
        case 't': text = true; break;
        case 'c': case 'n': case 'S': case 'R': case 'T': case 'D': case ' ': break;
        default: return std::nullopt;
        }
    }
    if (text && binary) return std::nullopt;
    return flags | (binary ? _O_BINARY : _O_TEXT);
}

// The next character, or -1 at the end of the stream or on an error.
int NextChar(FILE& f) {
    if (f.pos == f.len) {
        if (f.eof || f.error) return -1;
        const int n = _read(f.fd, f.buffer.data(), static_cast<unsigned>(f.buffer.size()));
        if (n <= 0) {
            (n < 0 ? f.error : f.eof) = true;
            return -1;
        }
        f.pos = 0;
        f.len = static_cast<std::size_t>(n);
    }
    return static_cast<unsigned char>(f.buffer[f.pos++]);
}

} // namespace

FILE* fopen(const char* path, const char* mode) {
    const auto flags = OpenFlags(mode);
    if (!flags) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const int fd = _open(path, *flags, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    auto* stream = new FILE;
    stream->fd = fd;
    return stream;
}

char* fgets(char* buffer, int count, FILE* stream) {
    if (!buffer || !stream || count <= 0) return nullptr;
    int written = 0;
    while (written < count - 1) {
        const int c = NextChar(*stream);
        if (c < 0) break;
        buffer[written++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    if (stream->error || (written == 0 && count > 1)) return nullptr;
    buffer[written] = '\0';
    return buffer;
}

int fclose(FILE* stream) {
    if (!stream) return -1;
    const int result = _close(stream->fd);
    delete stream;
    return result == 0 ? 0 : -1;
}

} // namespace win
