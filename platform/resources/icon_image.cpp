/*
 * Turns icon and cursor image resources into top-down ARGB pixel arrays, and picks one image from
 * a group directory. Reader wraps the byte span with little-endian readers and a bounds test. The
 * readers themselves check nothing, so each read below is preceded by a Has check that covers it.
 * DecodeIconResource reads the header, palette, color rows and optional AND mask. PickFromGroup
 * scans the directory entries by width and bit depth and gives back a resource number.
 */
#include "platform/resources/icon_image.h"

#include <cstdlib>

namespace platform::resources {

namespace {

struct Reader {
    std::span<const std::uint8_t> d;
    // Written as len <= size - off after off <= size, so a large off plus len cannot wrap around.
    bool Has(std::size_t off, std::size_t len) const { return off <= d.size() && len <= d.size() - off; }
    std::uint32_t U8(std::size_t o) const { return d[o]; }
    std::uint32_t U16(std::size_t o) const { return d[o] | (d[o + 1] << 8); }
    // Little-endian: the bytes 34 12 read as 0x1234.
    std::uint32_t U32(std::size_t o) const { return U16(o) | (U16(o + 2) << 16); }
};

} // namespace

std::optional<IconImage> DecodeIconResource(std::span<const std::uint8_t> data, bool cursor) {
    Reader r{data};
    IconImage img;
    std::size_t base = 0;
    if (cursor) {
        // A cursor resource starts with the hot spot's x and y as 16-bit words, and the bitmap
        // header follows them.
        if (!r.Has(0, 4)) return std::nullopt;
        img.hotX = static_cast<int>(r.U16(0));
        img.hotY = static_cast<int>(r.U16(2));
        base = 4;
    }
    if (!r.Has(base, 40)) return std::nullopt;
    // Fields of the bitmap info header: width at 4, height at 8, bit count at 14, compression at
    // 16, colors used at 32.
    const std::uint32_t headerSize = r.U32(base);
    const auto width = static_cast<std::int32_t>(r.U32(base + 4));
    const auto doubleHeight = static_cast<std::int32_t>(r.U32(base + 8));
    const std::uint32_t bits = r.U16(base + 14);
    const std::uint32_t compression = r.U32(base + 16);
    std::uint32_t colorsUsed = r.U32(base + 32);
    // The header height covers the color rows and the mask rows together, hence it must be even
    // and at most twice the 256-pixel width limit. Only uncompressed bitmaps are read.
    if (headerSize < 40 || compression != 0 || width <= 0 || width > 256 || doubleHeight <= 0 ||
        doubleHeight > 512 || (doubleHeight % 2))
        return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
    const int height = doubleHeight / 2;
    // Paletted images with colorsUsed of 0, or too large, get the full 2^bits entries: 4 bits with
    // 0 gives 16 entries, 64 bytes.
    if (bits <= 8 && (colorsUsed == 0 || colorsUsed > (1u << bits))) colorsUsed = 1u << bits;
    if (bits > 8) colorsUsed = 0;
    // The palette follows the whole header, so any header longer than 40 bytes is skipped.
    const std::size_t palette = base + headerSize;
    if (!r.Has(palette, std::size_t{colorsUsed} * 4)) return std::nullopt;
    // Rows are padded to 4 bytes: width 10 at 4 bits gives (40+31)/32*4 = 8 bytes of color and
    // (10+31)/32*4 = 4 bytes of mask per row.
    const std::size_t xorStride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    const std::size_t andStride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
    const std::size_t xorAt = palette + std::size_t{colorsUsed} * 4;
    const std::size_t andAt = xorAt + xorStride * static_cast<std::size_t>(height);
    if (!r.Has(xorAt, xorStride * static_cast<std::size_t>(height))) return std::nullopt;
    // Color rows must be complete, but a missing or short mask only means that no mask is applied.
    const bool hasMask = r.Has(andAt, andStride * static_cast<std::size_t>(height));
    img.width = width;
    img.height = height;
    img.argb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up, so output row y reads stored row height-1-y.
        const std::size_t row = xorAt + xorStride * static_cast<std::size_t>(height - 1 - y);
        const std::size_t maskRow = andAt + andStride * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            std::uint32_t rgb = 0, alpha = 0xFF;
            const auto ux = static_cast<std::size_t>(x);
            if (bits <= 8) {
                const std::size_t bitPos = ux * bits;
                const std::uint32_t byte = r.U8(row + bitPos / 8);
                // Pixels fill each byte from its high bits: at 4 bits, x=2 takes the high nibble
                // of byte 1 and x=3 the low one.
                const std::uint32_t index = (byte >> (8 - bits - bitPos % 8)) & ((1u << bits) - 1);
                // Palette entries are stored blue, green, red, reserved, so the little-endian word
                // masked to 24 bits is already 0xRRGGBB. An index past a short palette stays
                // black.
                if (index < colorsUsed) rgb = r.U32(palette + index * 4) & 0xFFFFFF;
            } else if (bits == 24) {
                rgb = r.U8(row + ux * 3) | (r.U8(row + ux * 3 + 1) << 8) | (r.U8(row + ux * 3 + 2) << 16);
            } else {
                // 32-bit pixels carry their own alpha in the top byte; the first pass does not use
                // the mask for them.
                const std::uint32_t v = r.U32(row + ux * 4);
                rgb = v & 0xFFFFFF;
                alpha = v >> 24;
                if (alpha) anyAlpha = true;
            }
            if (hasMask && bits != 32) {
                const bool transparent = (r.U8(maskRow + ux / 8) >> (7 - ux % 8)) & 1;
                if (transparent) alpha = rgb ? 0xFF : 0; // a set mask bit over black is see-through
            }
            img.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + ux] = (alpha << 24) | rgb;
        }
    }
    // Runs after the first pass, because only then is it known that every alpha byte was zero.
    if (bits == 32 && !anyAlpha && hasMask) {
        // A 32-bit image with an empty alpha channel takes its transparency from the mask.
        for (int y = 0; y < height; ++y) {
            const std::size_t maskRow = andAt + andStride * static_cast<std::size_t>(height - 1 - y);
            for (int x = 0; x < width; ++x) {
                const auto ux = static_cast<std::size_t>(x);
                const bool transparent = (r.U8(maskRow + ux / 8) >> (7 - ux % 8)) & 1;
                auto& p = img.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + ux];
                p = (transparent ? 0u : 0xFF000000u) | (p & 0xFFFFFF);
            }
        }
    }
    return img;
}

std::optional<std::uint16_t> PickFromGroup(std::span<const std::uint8_t> group, bool cursor, int wantSize) {
    Reader r{group};
    if (!r.Has(0, 6)) return std::nullopt;
    // The directory is a 6-byte header with the entry count at offset 4, followed by 14-byte
    // entries that hold the width, the bit count at 6 and the resource number at 12.
    const std::uint32_t count = r.U16(4);
    std::optional<std::uint16_t> best;
    int bestDistance = 0;
    std::uint32_t bestBits = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t e = 6 + 14 * static_cast<std::size_t>(i);
        // A directory shorter than its count stops the scan, and the best of the entries read so
        // far is kept.
        if (!r.Has(e, 14)) break;
        // Icon entries hold the width in one byte, with 0 standing for 256; cursor entries are
        // read as a 16-bit word.
        int width = cursor ? static_cast<int>(r.U16(e)) : static_cast<int>(r.U8(e));
        if (!cursor && width == 0) width = 256;
        const std::uint32_t bits = r.U16(e + 6);
        const auto id = static_cast<std::uint16_t>(r.U16(e + 12));
        const int distance = std::abs(width - wantSize);
        // Ties in distance go to more bits, and a full tie keeps the earlier entry. Wanting 32
        // from widths 16 and 48, both at distance 16, takes the deeper one. An empty directory
        // gives nullopt.
        if (!best || distance < bestDistance || (distance == bestDistance && bits > bestBits)) {
            best = id;
            bestDistance = distance;
            bestBits = bits;
        }
    }
    return best;
}

} // namespace platform::resources
