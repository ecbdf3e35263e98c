// Single-byte ANSI text is Windows-1252: Latin-1 except for the printable characters that
// Windows puts at 0x80-0x9F.
#pragma once

#include <cstdint>

namespace platform::gdi {

inline std::uint32_t UnicodeOfAnsi(unsigned char c) {
    static constexpr std::uint16_t k80to9F[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    if (c >= 0x80 && c <= 0x9F) return k80to9F[c - 0x80];
    return c;
}

} // namespace platform::gdi
