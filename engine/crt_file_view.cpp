#include "engine/crt_file_view.h"

#include <cstdio>

#include "platform/crt/win_crt.h"

namespace engine {

// The run-time's offsets and lengths are 32-bit `long`s on Windows; the values are narrowed
// here on purpose, so that a length of 2 GB or more reads as negative there and here alike.
std::int32_t CrtFileView::Seek(std::int32_t offset) {
    return static_cast<std::int32_t>(win::_lseek(fd_, offset, SEEK_SET));
}

std::int32_t CrtFileView::Read(void* buffer, std::uint32_t count) {
    return win::_read(fd_, buffer, count);
}

std::int32_t CrtFileView::Length() { return static_cast<std::int32_t>(win::_filelength(fd_)); }

} // namespace engine
