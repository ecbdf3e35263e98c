#include "tools/sigsample/sample_builder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/le_bytes.h"
#include "engine/memory_file_view.h"
#include "engine/pe_reader.h"
#include "engine/signature_matcher.h"

namespace sigsample {
namespace {

using engine::StoreU16;
using engine::StoreU32;

constexpr std::uint32_t HeadersSize = 0x200;   // SizeOfHeaders, one file-alignment unit
constexpr std::uint32_t PeHeaderAt = 0x80;     // e_lfanew
constexpr std::uint32_t OptionalAt = PeHeaderAt + 24;
constexpr std::uint32_t SectionsAt = PeHeaderAt + 248;
constexpr std::uint32_t PatternLength = SignaturePatternLength;
// The loaded image starts this far above the file's size and the deepest probe before the
// entry point, so that no section address computed below can wrap around.
constexpr std::uint32_t ImageSlack = 0x10000;

struct Section {
    const char* name;
    std::uint32_t virtualAddress, virtualSize, rawPointer, rawSize, characteristics;
};

void WriteHeaders(std::vector<unsigned char>& image, std::uint32_t entryPoint,
                  const Section (&sections)[2]) {
    unsigned char* p = image.data();
    p[0] = 'M';
    p[1] = 'Z';
    StoreU32(p + 60, PeHeaderAt);
    std::memcpy(p + PeHeaderAt, "PE\0\0", 4);
    unsigned char* coff = p + PeHeaderAt + 4;
    StoreU16(coff + 0, 0x014C);  // Machine: i386
    StoreU16(coff + 2, 2);       // NumberOfSections
    StoreU32(coff + 4, 0x3A8C5E00); // TimeDateStamp
    StoreU16(coff + 16, 224);    // SizeOfOptionalHeader
    StoreU16(coff + 18, 0x010F); // executable, 32-bit, stripped
    unsigned char* opt = p + OptionalAt;
    std::uint32_t imageEnd = 0;
    for (const Section& s : sections) imageEnd = std::max(imageEnd, s.virtualAddress + s.virtualSize);
    StoreU16(opt + 0, 0x010B);   // Magic: PE32
    opt[2] = 6;                  // linker version
    StoreU32(opt + 4, sections[0].rawSize);  // SizeOfCode
    StoreU32(opt + 8, sections[1].rawSize);  // SizeOfInitializedData
    StoreU32(opt + 16, entryPoint);          // AddressOfEntryPoint
    StoreU32(opt + 20, sections[0].virtualAddress); // BaseOfCode
    StoreU32(opt + 24, sections[1].virtualAddress); // BaseOfData
    StoreU32(opt + 28, 0x00400000);          // ImageBase
    StoreU32(opt + 32, 0x1000);              // SectionAlignment
    StoreU32(opt + 36, 0x200);               // FileAlignment
    StoreU16(opt + 40, 4);                   // operating system 4.0
    StoreU16(opt + 48, 4);                   // subsystem 4.0
    StoreU32(opt + 56, (imageEnd + 0xFFF) & ~0xFFFu); // SizeOfImage
    StoreU32(opt + 60, HeadersSize);         // SizeOfHeaders
    StoreU16(opt + 68, 2);                   // Subsystem: Windows GUI
    StoreU32(opt + 72, 0x100000);            // stack reserve
    StoreU32(opt + 76, 0x1000);              // stack commit
    StoreU32(opt + 80, 0x100000);            // heap reserve
    StoreU32(opt + 84, 0x1000);              // heap commit
    StoreU32(opt + 92, 16);                  // NumberOfRvaAndSizes
    for (int i = 0; i < 2; ++i) {
        unsigned char* e = p + SectionsAt + 40 * i;
        std::memcpy(e, sections[i].name, std::strlen(sections[i].name));
        StoreU32(e + 8, sections[i].virtualSize);
        StoreU32(e + 12, sections[i].virtualAddress);
        StoreU32(e + 16, sections[i].rawSize);
        StoreU32(e + 20, sections[i].rawPointer);
        StoreU32(e + 36, sections[i].characteristics);
    }
}

// Where inside [begin, end) a 20-byte probe stands for a given layout: one of nine evenly
// spread places, so that another layout moves both probes.
std::uint32_t PlaceIn(std::uint32_t begin, std::uint32_t end, unsigned layout, unsigned step) {
    const std::uint64_t room = end - begin - PatternLength;
    const unsigned slot = (4 + step * layout) % 9;
    return begin + static_cast<std::uint32_t>(room * slot / 8);
}

} // namespace

platform::Result<std::vector<unsigned char>> BuildProbeImage(std::uint32_t size, Probe first,
                                                             Probe second, unsigned layout) {
    if (size < MinimumImageSize) {
        return platform::Fail("an image of " + std::to_string(size) + " bytes is too small (" +
                              std::to_string(MinimumImageSize) + " at least)");
    }
    if (size > 0x7FFFFFFFu) return platform::Fail("an image must be smaller than 2 GB");
    if (first.offset == second.offset) return platform::Fail("the two probes coincide");

    // The entry point lies high enough that both probe RVAs, and the section addresses derived
    // from them, are positive without wrapping.
    const std::int64_t deepest = std::min<std::int64_t>({0, first.offset, second.offset});
    const std::int64_t highest = std::max<std::int64_t>({0, first.offset, second.offset});
    const std::int64_t entry64 = (size + ImageSlack - deepest + 0xFFF) & ~std::int64_t{0xFFF};
    if (entry64 + highest + size > 0xFFFFFFFFll) {
        return platform::Fail("the probes lie too far apart for a 32-bit image");
    }
    const auto entryPoint = static_cast<std::uint32_t>(entry64);
    const Probe& low = first.offset < second.offset ? first : second;
    const Probe& high = first.offset < second.offset ? second : first;
    const std::uint32_t lowRva = entryPoint + static_cast<std::uint32_t>(low.offset);
    const std::uint32_t highRva = entryPoint + static_cast<std::uint32_t>(high.offset);

    // File: headers, the raw data of section 0 (holds the low probe), of section 1 (the high one).
    const std::uint32_t middle = HeadersSize + (size - HeadersSize) / 2;
    const std::uint32_t lowAt = PlaceIn(HeadersSize, middle, layout, 5);
    const std::uint32_t highAt = PlaceIn(middle, size, layout, 2);
    // Section 0 maps lowRva to lowAt and ends at or before highRva, so the reader's walk (the
    // first section that ends beyond an RVA) takes section 0 for the low probe only; section 1
    // maps highRva to highAt.
    const std::uint32_t base0 = lowRva - (lowAt - HeadersSize);
    const std::uint32_t base1 = highRva - (highAt - middle);
    const Section sections[2] = {
        {".text", base0, std::min(middle - HeadersSize, highRva - base0), HeadersSize,
         middle - HeadersSize, 0x60000020},
        {".data", base1, size - middle, middle, size - middle, 0xC0000040},
    };

    std::vector<unsigned char> image(size, 0);
    WriteHeaders(image, entryPoint, sections);
    std::memcpy(image.data() + lowAt, low.pattern, PatternLength);
    std::memcpy(image.data() + highAt, high.pattern, PatternLength);
    return image;
}

int MatchImage(const SignatureTable& table, const std::vector<unsigned char>& bytes) {
    engine::MemoryFileView file(bytes);
    PeImageInfo info;
    if (!engine::ReadPeFileHeader(file, info) || !engine::ReadPeSectionTable(file, info)) {
        return NotAPeImage;
    }
    return engine::FindMatchingSignature(table, file, file.Length(), info);
}

platform::Result<std::vector<unsigned char>> BuildSample(const SignatureTable& table,
                                                         std::size_t index) {
    const EntryPointSignature record = table.Record(index);
    const std::string which = "record " + std::to_string(index) + " (" +
                              std::string(record.name()) + ")";
    const std::int32_t mode = record.sizeMode();
    if (mode != SizeModeExact && mode != SizeModeNear && mode != SizeModeAny) {
        return platform::Fail(which + ": size mode " + std::to_string(mode) + " never matches");
    }
    if (record.fileSize() < 0) return platform::Fail(which + ": negative fileSize");
    const Probe first{record.probe1Offset(), record.probe1Pattern()};
    const Probe second{record.probe2Offset(), record.probe2Pattern()};
    std::string last = which + ": no layout tried";
    for (unsigned layout = 0; layout < 9; ++layout) {
        auto image = BuildProbeImage(static_cast<std::uint32_t>(record.fileSize()), first, second,
                                     layout);
        if (!image) return platform::Fail(which + ": " + image.error());
        const int found = MatchImage(table, *image);
        if (found == static_cast<int>(index)) return image;
        last = which + ": the sample " +
               (found < 0 ? std::string("matches nothing")
                          : "matches the earlier record " + std::to_string(found));
    }
    return platform::Fail(last);
}

} // namespace sigsample
