// Fitting a path into the few characters of the current-file label: a path longer than
// `width` keeps its first and last width / 2 - 1 characters with dots between them (for the
// walk's width 60: 29 characters, "..", 29 characters); a shorter one is copied unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::uint16_t MaxShortenWidth = 100;

// Writes into `target` (`targetSize` bytes, terminator included) either the copy of `source`
// or its shortened form of exactly `width` characters. Nothing is written past targetSize:
// a copy that would not fit is cut, and `width` is held to 100 and to targetSize - 1.
void ShortenPath(const char* source, char* target, std::size_t targetSize, std::uint16_t width);

template <std::size_t N>
void ShortenPath(const char* source, char (&target)[N], std::uint16_t width) {
    ShortenPath(source, target, N, width);
}
