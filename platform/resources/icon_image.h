// Icons and cursors as the window system keeps them: straight ARGB pixels (0xAARRGGBB, top row
// first) and a hot spot, decoded from the DIB form that .ico/.cur files and RT_ICON/RT_CURSOR
// resources hold. The input is untrusted: sizes and offsets are checked before every read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::resources {

struct IconImage {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<std::uint32_t> argb;
};

// An RT_ICON resource (a DIB with its AND mask), or an RT_CURSOR one (hot spot first).
std::optional<IconImage> DecodeIconResource(std::span<const std::uint8_t> data, bool cursor);

// The resource number of the best image in an RT_GROUP_ICON / RT_GROUP_CURSOR directory: the
// one closest to `wantSize` pixels wide, the deeper one on a tie.
std::optional<std::uint16_t> PickFromGroup(std::span<const std::uint8_t> group, bool cursor, int wantSize);

} // namespace platform::resources
