// Small .bmp files made in the test, so that every field the decoder reads is one the test
// wrote.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace gdi_test {

struct BmpSpec {
    int width = 4;
    int height = 3;
    int bpp = 8;
    std::vector<std::uint32_t> palette; // 0x00RRGGBB
    // Colour index (up to 8 bits) or 0x00RRGGBB (24 bits) of pixel (x, y), y = 0 at the top.
    std::function<std::uint32_t(int, int)> pixel;
    bool fileHeader = true; // a .bmp file; without: the bare DIB of a bitmap resource
};

inline void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    if (at > out.size() || out.size() - at < 4) return;
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline std::vector<std::uint8_t> MakeBmp(const BmpSpec& s) {
    const std::size_t stride = (static_cast<std::size_t>(s.width) * s.bpp + 31) / 32 * 4;
    const std::size_t head = s.fileHeader ? 14 : 0;
    const std::size_t table = s.palette.size() * 4;
    const std::size_t bits = head + 40 + table;
    std::vector<std::uint8_t> out(bits + stride * s.height, 0);
    if (s.fileHeader) {
        out[0] = 'B';
        out[1] = 'M';
        Put32(out, 2, static_cast<std::uint32_t>(out.size()));
        Put32(out, 10, static_cast<std::uint32_t>(bits));
    }
    Put32(out, head, 40);
    Put32(out, head + 4, static_cast<std::uint32_t>(s.width));
    Put32(out, head + 8, static_cast<std::uint32_t>(s.height));
    out[head + 12] = 1;
    out[head + 14] = static_cast<std::uint8_t>(s.bpp);
    Put32(out, head + 32, static_cast<std::uint32_t>(s.palette.size()));
    for (std::size_t i = 0; i < s.palette.size(); ++i) {
        const std::uint32_t c = s.palette[i];
        out[head + 40 + 4 * i] = static_cast<std::uint8_t>(c);
        out[head + 40 + 4 * i + 1] = static_cast<std::uint8_t>(c >> 8);
        out[head + 40 + 4 * i + 2] = static_cast<std::uint8_t>(c >> 16);
    }
    for (int y = 0; y < s.height; ++y) {
        std::uint8_t* row = out.data() + bits + stride * (s.height - 1 - y); // bottom-up
        for (int x = 0; x < s.width; ++x) {
            const std::uint32_t v = s.pixel(x, y);
            switch (s.bpp) {
            case 4: row[x / 2] |= static_cast<std::uint8_t>((x % 2) ? v : v << 4); break;
            case 8: row[x] = static_cast<std::uint8_t>(v); break;
            case 24:
                row[3 * x] = static_cast<std::uint8_t>(v);
                row[3 * x + 1] = static_cast<std::uint8_t>(v >> 8);
                row[3 * x + 2] = static_cast<std::uint8_t>(v >> 16);
                break;
            }
        }
    }
    return out;
}

} // namespace gdi_test
