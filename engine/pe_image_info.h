// The subset of a Portable Executable file's headers that the entry-point check reads, kept as
// the raw bytes of the file (field names of the PE/COFF format) with small readers on top.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/le_bytes.h"

inline constexpr std::size_t PeFileHeaderSize = 20;      // COFF file header
inline constexpr std::size_t PeOptionalHeaderPart = 96;  // PE32 optional header without directories
inline constexpr std::size_t PeSectionEntrySize = 40;
inline constexpr std::size_t PeMaxSections = 20;
inline constexpr std::uint32_t PeSignature = 0x4550;     // "PE\0\0"

struct PeImageInfo {
    std::uint16_t e_lfanew = 0; // only the low 16 bits of the DOS header's field
    unsigned char fileHeader[PeFileHeaderSize] = {};
    unsigned char optionalHeader[PeOptionalHeaderPart] = {};
    unsigned char sectionTable[PeMaxSections * PeSectionEntrySize] = {};

    std::uint16_t NumberOfSections() const { return engine::LoadU16(fileHeader + 2); }
    std::uint32_t AddressOfEntryPoint() const { return engine::LoadU32(optionalHeader + 16); }
    std::uint32_t SizeOfHeaders() const { return engine::LoadU32(optionalHeader + 60); }
    // Fields of section entry `i` (i < PeMaxSections).
    std::uint32_t VirtualSize(std::size_t i) const { return Section(i, 8); }
    std::uint32_t VirtualAddress(std::size_t i) const { return Section(i, 12); }
    std::uint32_t PointerToRawData(std::size_t i) const { return Section(i, 20); }

  private:
    std::uint32_t Section(std::size_t i, std::size_t at) const {
        return i < PeMaxSections ? engine::LoadU32(sectionTable + i * PeSectionEntrySize + at) : 0;
    }
};

// The one instance of the process: refilled for every file the check examines.
extern PeImageInfo peImageInfo;
