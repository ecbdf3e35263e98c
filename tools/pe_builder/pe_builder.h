// A small PE file with a resource section, built byte by byte for the tests and the demo
// machine: one cursor (RT_CURSOR 1) in a cursor group (RT_GROUP_CURSOR 106).
#pragma once

#include <cstdint>
#include <vector>

namespace platform::resources::testing {

class Bytes {
  public:
    explicit Bytes(std::size_t size) : b_(size, 0) {}
    void U16(std::size_t at, std::uint32_t v) {
        b_[at] = static_cast<std::uint8_t>(v);
        b_[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    void U32(std::size_t at, std::uint32_t v) {
        U16(at, v & 0xFFFF);
        U16(at + 2, v >> 16);
    }
    void U8(std::size_t at, std::uint32_t v) { b_[at] = static_cast<std::uint8_t>(v); }
    std::vector<std::uint8_t>& data() { return b_; }

  private:
    std::vector<std::uint8_t> b_;
};

// The cursor: 32 x 32, one bit per pixel, hot spot (5, 7); the top-left 8 x 8 pixels are
// white and opaque, the rest transparent.
inline std::vector<std::uint8_t> CursorPe() {
    constexpr std::uint32_t kRaw = 0x200, kRva = 0x1000;
    Bytes f(0x600);
    f.U16(0, 0x5A4D);
    f.U32(0x3C, 0x40);
    f.U32(0x40, 0x00004550);
    const std::size_t fh = 0x44, opt = fh + 20;
    f.U16(fh, 0x14C);
    f.U16(fh + 2, 1);
    f.U16(fh + 16, 0xE0);
    f.U16(opt, 0x10B);
    f.U32(opt + 92, 16);
    f.U32(opt + 96 + 16, kRva); // resource directory
    f.U32(opt + 96 + 20, 0x400);
    const std::size_t sec = opt + 0xE0;
    f.U32(sec + 8, 0x400);
    f.U32(sec + 12, kRva);
    f.U32(sec + 16, 0x400);
    f.U32(sec + 20, kRaw);
    // Directory tree, offsets relative to the section start.
    f.U16(kRaw + 14, 2); // root: two numbered types
    f.U32(kRaw + 16, 1);
    f.U32(kRaw + 20, 0x80000000u | 0x20);
    f.U32(kRaw + 24, 12);
    f.U32(kRaw + 28, 0x80000000u | 0x38);
    // RT_CURSOR: name 1 -> language 0x409 -> data entry at 0x80
    f.U16(kRaw + 0x20 + 14, 1);
    f.U32(kRaw + 0x20 + 16, 1);
    f.U32(kRaw + 0x20 + 20, 0x80000000u | 0x50);
    f.U16(kRaw + 0x50 + 14, 1);
    f.U32(kRaw + 0x50 + 16, 0x409);
    f.U32(kRaw + 0x50 + 20, 0x80);
    // RT_GROUP_CURSOR: name 106 -> language -> data entry at 0x90
    f.U16(kRaw + 0x38 + 14, 1);
    f.U32(kRaw + 0x38 + 16, 106);
    f.U32(kRaw + 0x38 + 20, 0x80000000u | 0x68);
    f.U16(kRaw + 0x68 + 14, 1);
    f.U32(kRaw + 0x68 + 16, 0x409);
    f.U32(kRaw + 0x68 + 20, 0x90);
    // The cursor image at 0x100 (hot spot, header, two colours, XOR rows, AND rows).
    const std::size_t cur = 0x100;
    const std::uint32_t curSize = 4 + 40 + 8 + 128 + 128;
    f.U32(kRaw + 0x80, kRva + cur);
    f.U32(kRaw + 0x84, curSize);
    f.U16(kRaw + cur, 5);
    f.U16(kRaw + cur + 2, 7);
    const std::size_t h = kRaw + cur + 4;
    f.U32(h, 40);
    f.U32(h + 4, 32);
    f.U32(h + 8, 64);
    f.U16(h + 12, 1);
    f.U16(h + 14, 1);
    f.U32(h + 44, 0x00FFFFFF); // colour 1: white (colour 0 stays black)
    const std::size_t xorRows = h + 48, andRows = xorRows + 128;
    for (int y = 0; y < 32; ++y) {
        const std::size_t row = static_cast<std::size_t>(31 - y) * 4; // bottom-up
        if (y < 8) f.U8(xorRows + row, 0xFF);
        for (int i = 0; i < 4; ++i) f.U8(andRows + row + static_cast<std::size_t>(i), (y < 8 && i == 0) ? 0x00 : 0xFF);
    }
    // The group: one entry naming cursor 1.
    const std::size_t grp = 0x300;
    f.U32(kRaw + 0x90, kRva + grp);
    f.U32(kRaw + 0x94, 20);
    f.U16(kRaw + grp + 2, 2);
    f.U16(kRaw + grp + 4, 1);
    f.U16(kRaw + grp + 6, 32);
    f.U16(kRaw + grp + 8, 64);
    f.U16(kRaw + grp + 10, 1);
    f.U16(kRaw + grp + 12, 1);
    f.U32(kRaw + grp + 14, curSize);
    f.U16(kRaw + grp + 18, 1);
    return f.data();
}

} // namespace platform::resources::testing
