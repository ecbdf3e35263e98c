// Small PE images built byte by byte for the reader's and the matcher's tests: only the fields
// the reader looks at are written, each at its offset, so a test shows exactly what it varies.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/le_bytes.h"

struct TestSection {
    std::uint32_t virtualAddress, virtualSize, pointerToRawData;
};

struct PeTestImage {
    std::uint32_t size = 0x1000;
    std::uint32_t lfanew = 0x80;    // written as the full 32-bit DOS header field
    std::uint32_t signatureAt = 0x80; // where "PE\0\0" is written
    std::uint32_t entryPoint = 0x1000;
    std::uint32_t sizeOfHeaders = 0x200;
    std::uint16_t sizeOfOptionalHeader = 224;
    std::uint16_t numberOfSections = 0xFFFF; // 0xFFFF: the number of `sections`
    std::vector<TestSection> sections;

    std::vector<unsigned char> Bytes() const {
        std::vector<unsigned char> b(size, 0);
        auto at = [&](std::uint32_t offset, std::uint32_t width) {
            return offset + width <= b.size() ? b.data() + offset : nullptr;
        };
        auto u16 = [&](std::uint32_t offset, std::uint16_t v) {
            if (unsigned char* p = at(offset, 2)) engine::StoreU16(p, v);
        };
        auto u32 = [&](std::uint32_t offset, std::uint32_t v) {
            if (unsigned char* p = at(offset, 4)) engine::StoreU32(p, v);
        };
        u16(0, 0x5A4D);
        u32(60, lfanew);
        u32(signatureAt, 0x4550);
        const std::uint32_t pe = lfanew & 0xFFFF;
        const auto count = static_cast<std::uint16_t>(
            numberOfSections == 0xFFFF ? sections.size() : numberOfSections);
        u16(pe + 4, 0x014C);
        u16(pe + 6, count);
        u16(pe + 20, sizeOfOptionalHeader);
        u16(pe + 24, sizeOfOptionalHeader == 224 ? 0x010B : 0x020B);
        u32(pe + 24 + 16, entryPoint);
        u32(pe + 24 + 60, sizeOfHeaders);
        for (std::size_t i = 0; i < sections.size(); ++i) {
            const std::uint32_t e = pe + 248 + static_cast<std::uint32_t>(40 * i);
            u32(e + 8, sections[i].virtualSize);
            u32(e + 12, sections[i].virtualAddress);
            u32(e + 20, sections[i].pointerToRawData);
        }
        return b;
    }
};

// Writes `bytes` into an image at `offset`.
inline void Put(std::vector<unsigned char>& image, std::uint32_t offset,
                const std::vector<unsigned char>& bytes) {
    std::memcpy(image.data() + offset, bytes.data(), bytes.size());
}
