// The PE reader on images built byte by byte: what it accepts, what it refuses, and how it maps
// RVAs, quirks included.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/memory_file_view.h"
#include "engine/pe_reader.h"
#include "tests/engine/pe_test_image.h"

namespace {

// Returns 1 only when both reads succeed; && skips the section table when the file header fails.
int ReadHeaders(const std::vector<unsigned char>& bytes, PeImageInfo& info) {
    engine::MemoryFileView file(bytes);
    return engine::ReadPeFileHeader(file, info) && engine::ReadPeSectionTable(file, info);
}

TEST(PeReader, ReadsEntryPointHeadersAndSections) {
    PeTestImage image;
    image.entryPoint = 0x1234;
    image.sizeOfHeaders = 0x400;
    image.sections = {{0x1000, 0x800, 0x400}, {0x2000, 0x300, 0xC00}};
    PeImageInfo info;
    ASSERT_EQ(ReadHeaders(image.Bytes(), info), 1);
    EXPECT_EQ(info.e_lfanew, 0x80);
    EXPECT_EQ(info.AddressOfEntryPoint(), 0x1234u);
    EXPECT_EQ(info.SizeOfHeaders(), 0x400u);
    EXPECT_EQ(info.NumberOfSections(), 2);
    EXPECT_EQ(info.VirtualAddress(1), 0x2000u);
    EXPECT_EQ(info.VirtualSize(1), 0x300u);
    EXPECT_EQ(info.PointerToRawData(1), 0xC00u);
}

// Only the low 16 bits of e_lfanew are read: 0x10040 looks at offset 0x40.
TEST(PeReader, ReadsOnlyTheLowSixteenBitsOfLfanew) {
    // The image is 0x11000 bytes, so offset 0x10040 exists and the signature can really sit there.
    PeTestImage image;
    image.size = 0x11000;
    image.lfanew = 0x10040;
    image.signatureAt = 0x10040;
    PeImageInfo info;
    const std::vector<unsigned char> elsewhere = image.Bytes();
    engine::MemoryFileView refused(elsewhere);
    // The signature is at the full 0x10040, but the reader looks at 0x40 and finds none there.
    EXPECT_EQ(engine::ReadPeFileHeader(refused, info), 0);

    image.signatureAt = 0x40;
    std::vector<unsigned char> bytes = image.Bytes();
    engine::MemoryFileView accepted(bytes);
    EXPECT_EQ(engine::ReadPeFileHeader(accepted, info), 1);
    EXPECT_EQ(info.e_lfanew, 0x40);
}

TEST(PeReader, RefusesShortAndTruncatedFiles) {
    PeTestImage image;
    image.sections = {{0x1000, 0x100, 0x200}, {0x2000, 0x100, 0x300}};
    const std::vector<unsigned char> whole = image.Bytes();
    // Each length stops one byte short of something the reader needs: 4 signature bytes at 0x80,
    // 20 file-header bytes at 0x84 and 96 optional-header bytes at 0x98. The last case cuts the
    // second of two 40-byte section entries from 0x178 = 0x80 + 248.
    struct Case {
        const char* what;
        std::size_t length;
    } cases[] = {
        {"empty", 0},
        {"shorter than 62 bytes", 61},
        {"signature cut", 0x80 + 3},
        {"file header cut", 0x84 + 19},
        {"optional header cut", 0x98 + 95},
        {"second section entry cut", 0x178 + 79},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> bytes(whole.begin(), whole.begin() + c.length);
        PeImageInfo info;
        EXPECT_EQ(ReadHeaders(bytes, info), 0) << c.what;
    }
    // A file that ends exactly with the section table is enough.
    const std::vector<unsigned char> complete(whole.begin(), whole.begin() + 0x178 + 80);
    PeImageInfo info;
    EXPECT_EQ(ReadHeaders(complete, info), 1) << "headers that end with the section table";
}

TEST(PeReader, RefusesAFileWithoutTheSignatureAndClearsWhatItHadRead) {
    PeTestImage image;
    image.sections = {{0x1000, 0x100, 0x200}};
    PeImageInfo info;
    // The first read fills info from a good image; the failing read below must reset what it had
    // stored.
    ASSERT_EQ(ReadHeaders(image.Bytes(), info), 1);
    // Writes the signature at 0x90 instead of 0x80, so 0x80 holds none.
    image.signatureAt = 0x90; // "PE" elsewhere
    const std::vector<unsigned char> bytes = image.Bytes();
    engine::MemoryFileView file(bytes);
    EXPECT_EQ(engine::ReadPeFileHeader(file, info), 0);
    EXPECT_EQ(info.NumberOfSections(), 0) << "the file header of the last file must not stay";
}

TEST(PeReader, AcceptsTwentySectionsAndRefusesTwentyOneBeforeReadingAny) {
    PeTestImage image;
    // Section i gets VirtualAddress 0x1000 * (i + 1), so index 19 is at 0x14000.
    for (std::uint32_t i = 0; i < 20; ++i) image.sections.push_back({0x1000 * (i + 1), 0x10, 0x200});
    PeImageInfo info;
    EXPECT_EQ(ReadHeaders(image.Bytes(), info), 1);
    EXPECT_EQ(info.VirtualAddress(19), 0x14000u);

    image.sections.push_back({0x15000, 0x10, 0x200});
    // The 0xAA fill shows whether anything was copied: a count of 21 must be refused before any
    // entry is read.
    std::memset(info.sectionTable, 0xAA, sizeof info.sectionTable);
    EXPECT_EQ(ReadHeaders(image.Bytes(), info), 0);
    EXPECT_EQ(info.sectionTable[0], 0xAA) << "the section store was touched";
}

TEST(PeReader, ReadsAPe32PlusImageWithThePe32Layout) {
    PeTestImage image;
    // 240 makes PeTestImage write the PE32+ magic 0x20B; the reader still uses e_lfanew + 248,
    // where the image also writes the table.
    image.sizeOfOptionalHeader = 240; // its section table really starts 16 bytes later
    image.sections = {{0x1000, 0x100, 0x300}};
    PeImageInfo info;
    ASSERT_EQ(ReadHeaders(image.Bytes(), info), 1);
    EXPECT_EQ(info.VirtualAddress(0), 0x1000u) << "taken from e_lfanew + 248";
}

// A FileView whose length query fails, around another.
class LengthlessView final : public engine::FileView {
  public:
    explicit LengthlessView(engine::FileView& inner) : inner_(inner) {}
    std::int32_t Seek(std::int32_t offset) override { return inner_.Seek(offset); }
    std::int32_t Read(void* buffer, std::uint32_t count) override {
        return inner_.Read(buffer, count);
    }
    // With the length unknown, RvaToFileOffset has no file end to compare a mapped offset against.
    std::int32_t Length() override { return -1; }

  private:
    engine::FileView& inner_;
};

struct MapCase {
    const char* what;
    std::vector<TestSection> sections;
    std::uint32_t rva;
    std::uint32_t expected;
};

TEST(PeReader, MapsRvasToFileOffsets) {
    const std::vector<TestSection> two = {{0x1000, 0x800, 0x400}, {0x2000, 0x400, 0x800}};
    // An RVA maps as rva - VirtualAddress + PointerToRawData. 0x1900 is past the first section's
    // end (0x1800), so the second section is used: 0x1900 - 0x2000 + 0x800 = 0x100. 0x0F00 gives
    // 0x300, but 0x0100 would be negative and wraps, so the RVA itself is kept. 0x2800 maps to
    // 0x1000, the file's end, so again the RVA itself is kept. A result of 0 becomes SizeOfHeaders
    // (0x200).
    const MapCase cases[] = {
        {"inside the first section", two, 0x1010, 0x410},
        {"inside the second section", two, 0x2010, 0x810},
        {"between the sections: the second ends beyond it", two, 0x1900, 0x100},
        {"past the last section: the last section", two, 0x2500, 0xD00},
        {"below the first section: the first section", two, 0x0F00, 0x300},
        {"below the first section, wrapping: the RVA itself", two, 0x0100, 0x0100},
        {"mapped to the end of the file: the RVA itself", two, 0x2800, 0x2800},
        {"no sections: the RVA itself", {}, 0x0123, 0x0123},
        {"no sections, RVA 0: SizeOfHeaders", {}, 0, 0x200},
        {"mapped to 0: SizeOfHeaders", {{0x1000, 0x800, 0}}, 0x1000, 0x200},
    };
    for (const MapCase& c : cases) {
        PeTestImage image;
        // Every case uses a 0x1000-byte file, so 0x1000 marks its end.
        image.size = 0x1000;
        image.sections = c.sections;
        const std::vector<unsigned char> bytes = image.Bytes();
        PeImageInfo info;
        ASSERT_EQ(ReadHeaders(bytes, info), 1) << c.what;
        engine::MemoryFileView file(bytes);
        EXPECT_EQ(engine::RvaToFileOffset(c.rva, file, info), c.expected) << c.what;
    }
}

// Without a length the end-of-file check does not apply, so an offset past the file stays as
// mapped.
TEST(PeReader, KeepsTheMappedOffsetWhenTheLengthIsUnknown) {
    PeTestImage image;
    image.sections = {{0x1000, 0x800, 0x400}};
    const std::vector<unsigned char> bytes = image.Bytes();
    PeImageInfo info;
    ASSERT_EQ(ReadHeaders(bytes, info), 1);
    engine::MemoryFileView inner(bytes);
    LengthlessView file(inner);
    // 0x5000 + 0x400 - 0x1000 lies past the 0x1000-byte file, yet is kept.
    EXPECT_EQ(engine::RvaToFileOffset(0x5000, file, info), 0x4400u);
}

} // namespace
