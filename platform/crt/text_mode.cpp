/*
 * Builds the CR LF form of text for a write, and maps a short write of that form back to how many
 * caller bytes went out whole.
 */
#include "platform/crt/text_mode.h"

namespace platform {

std::string TranslateWrite(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    for (const char c : bytes) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::size_t SourceBytesWritten(std::string_view source, std::size_t written) {
    std::size_t used = 0, done = 0;
    for (const char c : source) {
        // An LF became two bytes, so it counts only when both were written.
        used += c == '\n' ? 2 : 1;
        if (used > written) break;
        ++done;
    }
    return done;
}

} // namespace platform
