// FixedText<N>: a zero-terminated single-byte text in a fixed array of N bytes (terminator
// included), laid out exactly as that array. Every writer is bounded: copying and formatting
// cut the text at N - 1 characters and always leave a terminator, so nothing is ever written
// past the end. Writers report whether the whole text fitted.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

template <std::size_t N> class FixedText {
    static_assert(N >= 1, "a text needs room for its terminator");

  public:
    static constexpr std::size_t capacity() { return N; }

    const char* c_str() const { return data_; }
    // For calls that fill a buffer of capacity() bytes themselves (GetWindowTextA and the like).
    char* data() { return data_; }
    std::size_t size() const { return strnlen(data_, N); }
    bool empty() const { return data_[0] == 0; }
    std::string_view view() const { return std::string_view(data_, size()); }
    bool operator==(std::string_view text) const { return view() == text; }

    // Zeroes all N bytes.
    void Clear() { std::memset(data_, 0, N); }

    // Copies `text` (cut to N - 1 characters) and terminates it; the bytes behind the terminator
    // are left as they are. The source may lie inside this text.
    bool Set(std::string_view text) {
        const std::size_t n = text.size() < N ? text.size() : N - 1;
        std::memmove(data_, text.data(), n);
        data_[n] = 0;
        return n == text.size();
    }

    // Adds `text` behind the current text, as much as fits.
    bool Append(std::string_view text) {
        const std::size_t used = size() < N ? size() : N - 1;
        const std::size_t room = N - 1 - used;
        const std::size_t n = text.size() < room ? text.size() : room;
        std::memmove(data_ + used, text.data(), n);
        data_[used + n] = 0;
        return n == text.size();
    }

    // printf-style formatting, cut to N - 1 characters. The arguments may point into this text
    // (the line is formatted aside first, then copied in).
    bool Format(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        const bool fitted = FormatV(format, args);
        va_end(args);
        return fitted;
    }

    bool FormatV(const char* format, va_list args) __attribute__((format(printf, 2, 0))) {
        char line[N];
        const int wanted = std::vsnprintf(line, N, format, args);
        if (wanted < 0) {
            data_[0] = 0;
            return false;
        }
        std::memcpy(data_, line, std::strlen(line) + 1);
        return static_cast<std::size_t>(wanted) < N;
    }

  private:
    char data_[N] = {};
};
