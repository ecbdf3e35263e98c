// The reader agrees with the PE format on a real PE32 program: a Windows executable that a
// Debian package ships (win32-loader, installed by scripts/setup). The test parses the headers
// itself the textbook way (full e_lfanew, section table behind SizeOfOptionalHeader) and holds
// the reader's entry point, header size and section mappings against that.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/le_bytes.h"
#include "engine/memory_file_view.h"
#include "engine/pe_reader.h"

namespace {

const char* const RealPeFiles[] = {
    "/usr/share/win32/win32-loader.exe",
};

std::vector<unsigned char> ReadHostFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

struct Section {
    std::uint32_t virtualAddress, virtualSize, rawSize, rawPointer;
};

TEST(RealPe, ReaderAgreesWithAnIndependentParse) {
    int checked = 0;
    for (const char* path : RealPeFiles) {
        const std::vector<unsigned char> bytes = ReadHostFile(path);
        if (bytes.empty()) continue;
        SCOPED_TRACE(path);
        using engine::LoadU16;
        using engine::LoadU32;
        const std::uint32_t pe = LoadU32(&bytes[0x3C]);
        ASSERT_LT(pe + 24u, bytes.size());
        ASSERT_EQ(LoadU32(&bytes[pe]), 0x4550u);
        const unsigned sections = LoadU16(&bytes[pe + 6]);
        const unsigned optionalSize = LoadU16(&bytes[pe + 20]);
        ASSERT_EQ(LoadU16(&bytes[pe + 24]), 0x10B) << "a PE32 image";
        const std::uint32_t entry = LoadU32(&bytes[pe + 24 + 16]);
        const std::uint32_t headers = LoadU32(&bytes[pe + 24 + 60]);
        std::vector<Section> table;
        for (unsigned i = 0; i < sections; ++i) {
            const unsigned char* e = &bytes[pe + 24 + optionalSize + 40 * i];
            table.push_back({LoadU32(e + 12), LoadU32(e + 8), LoadU32(e + 16), LoadU32(e + 20)});
        }

        engine::MemoryFileView file(bytes);
        PeImageInfo info;
        ASSERT_EQ(engine::ReadPeFileHeader(file, info), 1);
        ASSERT_EQ(engine::ReadPeSectionTable(file, info), 1);
        EXPECT_EQ(info.AddressOfEntryPoint(), entry);
        EXPECT_EQ(info.SizeOfHeaders(), headers);
        EXPECT_EQ(info.NumberOfSections(), sections);
        // Inside every section with raw data, an RVA maps to the same place of its raw data.
        for (const Section& s : table) {
            if (s.rawSize == 0) continue;
            const std::uint32_t within = std::min(s.rawSize, s.virtualSize);
            for (std::uint32_t k : {0u, within / 2, within - 1}) {
                EXPECT_EQ(engine::RvaToFileOffset(s.virtualAddress + k, file, info),
                          s.rawPointer + k)
                    << "section at " << std::hex << s.virtualAddress << " + " << k;
            }
        }
        // The entry point lies in code, inside the file.
        EXPECT_LT(engine::RvaToFileOffset(entry, file, info), bytes.size());
        ++checked;
    }
    if (checked == 0) GTEST_SKIP() << "no real PE32 file here; scripts/setup installs win32-loader";
}

} // namespace
