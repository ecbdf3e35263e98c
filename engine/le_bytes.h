// Little-endian integers read from and written to byte arrays, one field at a time. Every binary
// input of the engine (PE headers, the signature records) goes through these instead of casting
// bytes onto structures, so host alignment and padding never matter. Callers check bounds.
#pragma once

#include <cstdint>

namespace engine {

inline std::uint16_t LoadU16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t LoadU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::int32_t LoadI32(const unsigned char* p) { return static_cast<std::int32_t>(LoadU32(p)); }

inline void StoreU16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

inline void StoreU32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

inline void StoreI32(unsigned char* p, std::int32_t v) { StoreU32(p, static_cast<std::uint32_t>(v)); }

} // namespace engine
