/*
 * Fits a path into a label width by keeping its head and tail around dots; every write stays
 * inside targetSize.
 */
#include "scan/shorten_path.h"

#include <algorithm>
#include <cstring>

void ShortenPath(const char* source, char* target, std::size_t targetSize, std::uint16_t width) {
    if (target == nullptr || targetSize == 0) return;
    if (source == nullptr) source = "";
    const std::size_t room = targetSize - 1;
    // The width is bounded three ways, so the 100-byte work buffer and the target can both hold
    // fit characters.
    const std::size_t fit = std::min<std::size_t>({width, MaxShortenWidth, room});
    const std::size_t length = std::strlen(source);
    // For fit 60, keep is 29: 29 leading bytes, two dots, 29 trailing bytes; a fit under 4 gives
    // keep 0 or less and a plain copy.
    const std::ptrdiff_t keep = static_cast<std::ptrdiff_t>(fit) / 2 - 1;
    if (length > fit && keep > 0) {
        char work[MaxShortenWidth];
        std::memset(work, '.', fit);
        const auto kept = static_cast<std::size_t>(keep);
        std::memcpy(work, source, kept);
        std::memcpy(work + fit - kept, source + length - kept, kept);
        std::memcpy(target, work, fit);
        target[fit] = 0;
        return;
    }
    const std::size_t n = std::min(length, room);
    // memmove lets source and target overlap; a copy longer than room is cut.
    std::memmove(target, source, n);
    target[n] = 0;
}
