// The run-time's text mode on descriptors: reading turns CR LF into LF and stops at Ctrl-Z
// (the old end-of-file mark); writing turns LF into CR LF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr char kCtrlZ = 0x1A;

// Translates `count` raw bytes in place and returns how many remain. For a CR that ends
// the buffer, `peek()` says whether the next byte of the file is an LF (consuming it if
// so, leaving any other byte unread). `consumed` receives how many raw bytes were used:
// fewer than `count` when a Ctrl-Z ended the text.
template <typename Peek>
std::size_t TranslateRead(char* bytes, std::size_t count, Peek&& peek, std::size_t* consumed) {
    std::size_t w = 0;
    *consumed = count;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = bytes[i];
        if (c == kCtrlZ) {
            *consumed = i;
            break;
        }
        if (c != '\r') {
            bytes[w++] = c;
        } else if (i + 1 < count) {
            if (bytes[i + 1] == '\n') ++i;
            bytes[w++] = bytes[i];
        } else {
            bytes[w++] = peek() ? '\n' : '\r';
        }
    }
    return w;
}

// LF -> CR LF.
std::string TranslateWrite(std::string_view bytes);
// How many bytes of `source` are wholly in the first `written` bytes of its translation.
std::size_t SourceBytesWritten(std::string_view source, std::size_t written);

} // namespace platform
