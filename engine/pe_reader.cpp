#include "engine/pe_reader.h"

#include <cstring>


PeImageInfo peImageInfo;

namespace engine {
namespace {

constexpr std::int32_t DosLfanewAt = 60;
constexpr std::int32_t OptionalHeaderAt = 24;  // from e_lfanew: signature 4 + file header 20
constexpr std::int32_t SectionTableAt = 248;   // from e_lfanew: 24 + 224

bool ReadExactly(FileView& file, void* buffer, std::uint32_t count) {
    return file.Read(buffer, count) == static_cast<std::int32_t>(count);
}

} // namespace

int ReadPeFileHeader(FileView& file, PeImageInfo& info) {
    std::memset(info.fileHeader, 0, sizeof info.fileHeader);
    info.e_lfanew = 0;
    unsigned char word[2];
    if (file.Seek(DosLfanewAt) == -1 || !ReadExactly(file, word, 2)) return 0;
    info.e_lfanew = LoadU16(word);
    unsigned char signature[4];
    if (file.Seek(info.e_lfanew) == -1 || !ReadExactly(file, signature, 4)) return 0;
    if (LoadU32(signature) != PeSignature) return 0;
    if (file.Seek(info.e_lfanew + 4) == -1) return 0;
    return ReadExactly(file, info.fileHeader, PeFileHeaderSize) ? 1 : 0;
}

int ReadPeSectionTable(FileView& file, PeImageInfo& info) {
    if (file.Seek(info.e_lfanew + OptionalHeaderAt) == -1) return 0;
    if (!ReadExactly(file, info.optionalHeader, PeOptionalHeaderPart)) return 0;
    const std::uint32_t sections = info.NumberOfSections();
    // Checked before anything is read into the 20-entry store.
    if (sections > PeMaxSections) return 0;
    std::memset(info.sectionTable, 0, sizeof info.sectionTable);
    if (file.Seek(info.e_lfanew + SectionTableAt) == -1) return 0;
    if (sections == 0) return 1;
    return ReadExactly(file, info.sectionTable, sections * PeSectionEntrySize) ? 1 : 0;
}

std::uint32_t RvaToFileOffset(std::uint32_t rva, FileView& file, const PeImageInfo& info) {
    // A header that was not accepted may claim more sections than the store holds; never look
    // past the 20 stored entries.
    std::size_t n = info.NumberOfSections();
    if (n > PeMaxSections) n = PeMaxSections;
    std::uint32_t offset = rva; // no sections: the RVA itself (the cleared entry adds 0 - 0)
    if (n > 0) {
        std::size_t i = 0;
        while (i < n && !(rva < info.VirtualAddress(i) + info.VirtualSize(i))) ++i;
        if (i == n) i = n - 1; // nothing ends beyond the RVA: the last section
        offset = rva + info.PointerToRawData(i) - info.VirtualAddress(i);
    }
    // A failed length query gives -1, the largest unsigned value: the offset is then kept.
    const auto length = static_cast<std::uint32_t>(file.Length());
    if (offset >= length) offset = rva;
    return offset == 0 ? info.SizeOfHeaders() : offset;
}

} // namespace engine
