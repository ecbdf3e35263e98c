/*
 * Serves a host file through the FileView interface. Seek only records a position; Read seeks
 * there before each read and advances by the bytes it got. Length moves the stdio pointer to the
 * end, which Read's own seek makes harmless.
 */
#include "tools/scrubwell-sigtool/host_file_view.h"

#include <limits>

namespace sigtool {

HostFileView::HostFileView(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {}

HostFileView::~HostFileView() {
    if (file_) std::fclose(file_);
}

std::int32_t HostFileView::Seek(std::int32_t offset) {
    if (!file_ || offset < 0) return -1;
    position_ = offset;
    return offset;
}

std::int32_t HostFileView::Read(void* buffer, std::uint32_t count) {
    if (!file_ || std::fseek(file_, position_, SEEK_SET) != 0) return -1;
    const std::size_t n = std::fread(buffer, 1, count, file_);
    // A short read at end of file is not an error: asking for 10 bytes with 4 left returns 4. Past
    // the end it returns 0.
    if (n < count && std::ferror(file_)) return -1;
    position_ += static_cast<long>(n);
    return static_cast<std::int32_t>(n);
}

std::int32_t HostFileView::Length() {
    if (!file_ || std::fseek(file_, 0, SEEK_END) != 0) return -1;
    const long length = std::ftell(file_);
    // Files longer than INT32_MAX bytes are refused with -1 to keep lengths within the 32-bit
    // return.
    if (length < 0 || length > std::numeric_limits<std::int32_t>::max()) return -1;
    return static_cast<std::int32_t>(length);
}

} // namespace sigtool
