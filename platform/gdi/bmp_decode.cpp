/*
 * Turns the bytes of a .bmp file or bitmap resource into a DecodedBitmap of 0x00RRGGBB pixels, top
 * row first. DecodeDib skips an optional BM file header, reads the info header with ReadHeader and
 * checks it with ValidFormat before allocating anything. It then picks bit masks, reads the colour
 * table, and unpacks rows into pixels directly or, at 8 bits and less, into colour indexes,
 * whether plain or through DecodeRle. Indexes pass through the optionally adjusted table, and
 * bottom-up rows are turned over last. A refusal comes back through Refuse with no bitmap and a
 * reason.
 */
#include "platform/gdi/bmp_decode.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>

#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/le_bytes.h"
#include "platform/gdi/win_gdi.h"

namespace platform::gdi {

namespace {

// Holds only the fields the decoder uses, taken from either header kind; core marks the 12-byte
// header, whose colour entries are 3 bytes.
struct Header {
    bool core = false;
    std::uint32_t size = 0;
    int width = 0;
    int height = 0; // rows, always positive
    bool topDown = false;
    int bpp = 0;
    std::uint32_t compression = win::BI_RGB;
    std::uint64_t colorsUsed = 0;
    std::array<std::uint32_t, 3> masks{}; // red, green, blue
};

// A run-length encoded bitmap of a few bytes may claim any size, and its pixels are allocated
// before the runs are read; 16 M pixels is far above any bitmap a program ships (the largest
// here is a 527 x 338 window skin) and keeps such a claim from taking more than ~80 MB.
constexpr long long kMaxDecodedPixels = 16ll * 1024 * 1024;

DecodeResult Refuse(std::string why) { return {std::nullopt, "bitmap: " + std::move(why)}; }

// One channel of a bit-field pixel, scaled to 0-255.
struct Channel {
    int shift = 0;
    std::uint32_t max = 0;
    // A zero mask leaves max at 0, so that channel always reads as 0.
    explicit Channel(std::uint32_t mask) {
        if (!mask) return;
        shift = std::countr_zero(mask);
        max = mask >> shift;
    }
    std::uint32_t Of(std::uint32_t v, std::uint32_t mask) const {
        if (!max) return 0;
        // With mask 0x7C00, shift is 10 and max is 31; a field of 31 becomes 255, and 16 becomes
        // 16 * 255 / 31 = 131.
        return ((v & mask) >> shift) * 255 / max;
    }
};

std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return (r << 16) | (g << 8) | b; }

bool ReadHeader(const LeBytes& in, std::size_t at, Header& h, std::string& why) {
    const auto size = in.U32(at);
    // Each comma expression stores the reason and then returns false.
    if (!size) return why = "no header", false;
    h.size = *size;
    // A core header holds 16-bit width, height, planes and bit count at offsets 4, 6, 8 and 10.
    // Its height is unsigned, so it is never top-down, and compression stays BI_RGB.
    if (h.size == 12) {
        h.core = true;
        const auto w = in.U16(at + 4), hh = in.U16(at + 6), bpp = in.U16(at + 10);
        if (!w || !hh || !bpp) return why = "header cut short", false;
        h.width = *w;
        h.height = *hh;
        h.bpp = *bpp;
        return true;
    }
    // Any size from 40 to 4096 is taken as an info header; ReadHeader reads no field past offset
    // 36.
    if (h.size < 40 || h.size > 4096) return why = "unknown header size " + std::to_string(h.size), false;
    const auto w = in.I32(at + 4), hh = in.I32(at + 8);
    const auto bpp = in.U16(at + 14);
    const auto comp = in.U32(at + 16), used = in.U32(at + 32);
    // Every field up to colorsUsed, at offset 32, must lie within the data.
    if (!w || !hh || !bpp || !comp || !used) return why = "header cut short", false;
    // Refused because negating INT_MIN overflows int.
    if (*hh == INT_MIN) return why = "bad height", false;
    h.width = *w;
    h.topDown = *hh < 0;
    h.height = *hh < 0 ? -*hh : *hh;
    h.bpp = *bpp;
    h.compression = *comp;
    h.colorsUsed = *used;
    return true;
}

bool ValidFormat(const Header& h, std::string& why) {
    if (h.width <= 0 || h.height <= 0) return why = "empty or negative size", false;
    // The product is taken in long long, so large widths and heights cannot overflow before the
    // limit check.
    if (static_cast<long long>(h.width) * h.height > kMaxDecodedPixels) return why = "too big", false;
    const bool rgbDepth = h.bpp == 1 || h.bpp == 4 || h.bpp == 8 || h.bpp == 16 || h.bpp == 24 || h.bpp == 32;
    if (!rgbDepth) return why = "unsupported depth " + std::to_string(h.bpp), false;
    switch (h.compression) {
    case win::BI_RGB: return true;
    case win::BI_RLE8:
        // RLE is accepted only bottom-up, matching DecodeRle's bottom-row-first output.
        if (h.bpp == 8 && !h.topDown) return true;
        break;
    case win::BI_RLE4:
        if (h.bpp == 4 && !h.topDown) return true;
        break;
    case win::BI_BITFIELDS:
        if (h.bpp == 16 || h.bpp == 32) return true;
        break;
    default: break;
    }
    return why = "unsupported compression " + std::to_string(h.compression), false;
}

// Decodes RLE8 or RLE4 data into colour indexes, bottom row first. Pixels the data skips keep
// index 0.
void DecodeRle(const LeBytes& in, std::size_t pos, const Header& h, std::vector<std::uint8_t>& idx) {
    // The output index is y * width + x in stored order. put drops pixels past the right or top
    // edge instead of wrapping them, but still advances x.
    const bool four = h.compression == win::BI_RLE4;
    int x = 0, y = 0;
    auto put = [&](int v) {
        if (x < h.width && y < h.height) idx[static_cast<std::size_t>(y) * h.width + x] = static_cast<std::uint8_t>(v);
        ++x;
    };
    while (y < h.height) {
        const auto count = in.U8(pos), value = in.U8(pos + 1);
        // Running out of data ends decoding quietly: what was written stays, and the rest keeps
        // index 0.
        if (!count || !value) return;
        pos += 2;
        if (*count > 0) {
            // An encoded run repeats value count times; in RLE4 it alternates high and low
            // nibbles, so count 5 with value 0x12 gives 1, 2, 1, 2, 1.
            for (int k = 0; k < *count; ++k) put(four ? ((k & 1) ? *value & 0x0F : *value >> 4) : *value);
            continue;
        }
        switch (*value) {
        case 0: x = 0; ++y; break;     // end of line
        case 1: return;                // end of bitmap
        case 2: {                      // move right and up
            const auto dx = in.U8(pos), dy = in.U8(pos + 1);
            if (!dx || !dy) return;
            pos += 2;
            x += *dx;
            y += *dy;
            break;
        }
        default: {                     // a run of literal pixels, padded to a 16-bit boundary
            const int n = *value;
            // In RLE4 each byte packs two pixels, so n = 5 needs 3 bytes, and the padding then
            // rounds 3 up to 4.
            const std::size_t bytes = four ? static_cast<std::size_t>((n + 1) / 2) : static_cast<std::size_t>(n);
            const std::uint8_t* run = in.At(pos, bytes);
            if (!run) return;
            for (int k = 0; k < n; ++k) put(four ? ((k & 1) ? run[k / 2] & 0x0F : run[k / 2] >> 4) : run[k]);
            pos += bytes + (bytes & 1);
        }
        }
    }
}

} // namespace

DecodeResult DecodeDib(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
    const LeBytes in(bytes.data(), bytes.size());
    std::size_t base = 0;
    std::optional<std::uint32_t> offBits;
    // A BM signature marks a file header, so the info header starts at 14. The pixel offset at
    // byte 10 counts from the start of the bytes, as every offset here does.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        offBits = in.U32(10);
        if (!offBits) return Refuse("file header cut short");
        base = 14;
    }
    Header h;
    std::string why;
    if (!ReadHeader(in, base, h, why) || !ValidFormat(h, why)) return Refuse(why);

    // Bit masks: in the header from version 2 on, else right after a 40-byte header.
    std::size_t tableAt = base + h.size;
    if (h.compression == win::BI_BITFIELDS) {
        // The masks are read 40 bytes into the header. For headers of 52 bytes or more they lie
        // inside it; a 40-byte header has them just after it, which moves the colour table 12
        // bytes on.
        const std::size_t maskAt = base + 40;
        const auto r = in.U32(maskAt), g = in.U32(maskAt + 4), b = in.U32(maskAt + 8);
        if (!r || !g || !b) return Refuse("bit masks cut short");
        h.masks = {*r, *g, *b};
        if (h.size == 40) tableAt += 12;
    } else if (h.bpp == 16) {
        // Without bit fields, 16-bit pixels are 5-5-5 and 32-bit pixels are 8-8-8; 24-bit pixels
        // never use the masks.
        h.masks = {0x7C00, 0x03E0, 0x001F};
    } else {
        h.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
    }

    // The colour table.
    const std::size_t entrySize = h.core ? 3 : 4;
    std::uint64_t entries = h.colorsUsed;
    // A zero colorsUsed means the full 2^bpp table, and a core header always has the full table.
    if (h.bpp <= 8 && entries == 0) entries = 1u << h.bpp;
    if (h.core) entries = h.bpp <= 8 ? (1u << h.bpp) : 0;
    // Bounding the count by the data size keeps entries * entrySize from overflowing below.
    if (entries > bytes.size()) return Refuse("colour table larger than the data");
    std::array<std::uint32_t, 256> palette{};
    if (h.bpp <= 8) {
        // At most 256 entries are read, and later ones are only skipped over; entries beyond those
        // present stay black.
        const std::size_t used = static_cast<std::size_t>(entries < 256 ? entries : 256);
        if (!in.Has(tableAt, used * entrySize)) return Refuse("colour table cut short");
        for (std::size_t i = 0; i < used; ++i) {
            const std::uint8_t* e = in.At(tableAt + i * entrySize, 3);
            // Table entries are stored blue, green, red.
            palette[i] = Rgb(e[2], e[1], e[0]);
        }
    }
    // Without a file header the pixels follow the whole table, including entries past 256 and any
    // colorsUsed given for deeper formats.
    const std::size_t pixelsAt = offBits ? *offBits : tableAt + static_cast<std::size_t>(entries) * entrySize;
    if (pixelsAt > bytes.size()) return Refuse("pixel data outside the data");

    // Colour indexes first (for 8 bits and less), so the table can still be adjusted.
    const std::size_t count = static_cast<std::size_t>(h.width) * h.height;
    std::vector<std::uint8_t> indexes;
    DecodedBitmap out;
    out.width = h.width;
    out.height = h.height;
    out.bitsPerPixel = h.bpp;
    out.pixels.assign(count, 0);
    // Rows are padded to 4 bytes: width 3 at 24 bits is 72 bits, and (72 + 31) / 32 * 4 = 12
    // bytes. The arithmetic is 64-bit, so large widths cannot overflow.
    const std::uint64_t stride = (static_cast<std::uint64_t>(h.width) * h.bpp + 31) / 32 * 4;
    if (h.compression == win::BI_RLE8 || h.compression == win::BI_RLE4) {
        indexes.assign(count, 0);
        DecodeRle(in, pixelsAt, h, indexes);
    } else {
        // The whole pixel area is checked once here, which is why the row reads below need no
        // checks of their own.
        if (!in.Has(pixelsAt, static_cast<std::size_t>(stride * h.height))) return Refuse("pixel data cut short");
        if (h.bpp <= 8) indexes.assign(count, 0);
        const Channel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]);
        for (int row = 0; row < h.height; ++row) {
            const std::uint8_t* src = in.At(pixelsAt + static_cast<std::size_t>(stride * row), static_cast<std::size_t>(stride));
            // Stored bottom row first unless the height was negative; keep that order here.
            const std::size_t line = static_cast<std::size_t>(row) * h.width;
            for (int x = 0; x < h.width; ++x) {
                switch (h.bpp) {
                // At 1 bit the leftmost pixel is bit 7 of each byte; at 4 bits it is the high
                // nibble.
                case 1: indexes[line + x] = (src[x / 8] >> (7 - x % 8)) & 1; break;
                case 4: indexes[line + x] = (x & 1) ? src[x / 2] & 0x0F : src[x / 2] >> 4; break;
                case 8: indexes[line + x] = src[x]; break;
                case 24: out.pixels[line + x] = Rgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]); break;
                case 16:
                case 32: {
                    // 16- and 32-bit pixels are assembled little-endian before the masks are
                    // applied.
                    std::uint32_t v = src[x * (h.bpp / 8)] | (src[x * (h.bpp / 8) + 1] << 8);
                    if (h.bpp == 32) v |= (std::uint32_t{src[4 * x + 2]} << 16) | (std::uint32_t{src[4 * x + 3]} << 24);
                    out.pixels[line + x] = Rgb(red.Of(v, h.masks[0]), green.Of(v, h.masks[1]), blue.Of(v, h.masks[2]));
                    break;
                }
                }
            }
        }
    }

    if (!indexes.empty()) {
        if (options.map3dColors) {
            const std::uint32_t shadow = PixelOf(win::GetSysColor(win::COLOR_3DSHADOW));
            const std::uint32_t face = PixelOf(win::GetSysColor(win::COLOR_3DFACE));
            const std::uint32_t light = PixelOf(win::GetSysColor(win::COLOR_3DLIGHT));
            // All 256 table entries are compared, including those the file did not supply.
            for (std::uint32_t& p : palette) {
                if (p == Rgb(128, 128, 128)) p = shadow;
                else if (p == Rgb(192, 192, 192)) p = face;
                else if (p == Rgb(223, 223, 223)) p = light;
            }
        }
        // indexes is still in stored order, so for a bottom-up image this is the entry of the
        // bottom-left pixel.
        if (options.transparentFirstPixel) palette[indexes[0]] = PixelOf(win::GetSysColor(win::COLOR_WINDOW));
        for (std::size_t i = 0; i < count; ++i) out.pixels[i] = palette[indexes[i]];
    }
    if (!h.topDown) {
        // Rows were stored bottom first: turn them over so that row 0 is the top.
        for (int top = 0, bottom = h.height - 1; top < bottom; ++top, --bottom) {
            // Rows swap in pairs, so with an odd height the middle row stays in place.
            std::swap_ranges(out.pixels.begin() + static_cast<std::ptrdiff_t>(top) * h.width,
                             out.pixels.begin() + static_cast<std::ptrdiff_t>(top + 1) * h.width,
                             out.pixels.begin() + static_cast<std::ptrdiff_t>(bottom) * h.width);
        }
    }
    return {std::move(out), {}};
}

} // namespace platform::gdi
