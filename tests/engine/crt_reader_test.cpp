// The program's path: files on a simulated machine, opened with the run-time's _open and read by
// descriptor into the process-wide peImageInfo, give what the reader gives on the same bytes in
// memory, and the built-in table finds the same record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/memory_file_view.h"
#include "engine/pe_reader.h"
#include "engine/signature_matcher.h"
#include "platform/crt/win_crt.h"
#include "platform/kernel/clock.h"
#include "platform/machine/builder.h"
#include "tools/sigsample/sample_builder.h"

namespace {

std::vector<unsigned char> Sample(std::size_t index) {
    auto sample = sigsample::BuildSample(SignatureTable::BuiltIn(), index);
    EXPECT_TRUE(sample.ok()) << sample.error();
    return sample.ok() ? std::move(*sample) : std::vector<unsigned char>{};
}

struct Case {
    std::string path;
    std::vector<unsigned char> bytes;
    int expected; // record index, NoSignatureMatched, or -2 for "not a PE image"
};

TEST(CrtReader, DescriptorsReadAsMemoryDoes) {
    platform::UseVirtualClock();
    // A PE file of a size that records have, with patterns that none has: probes are read.
    const unsigned char pattern[20] = {0x42, 0x42, 0x42};
    auto clean = sigsample::BuildProbeImage(54784, {-0x40, pattern}, {0x40, pattern});
    ASSERT_TRUE(clean.ok()) << clean.error();
    const std::vector<Case> cases = {
        {"C:\\WINDOWS\\gw.exe", Sample(507), 507},
        {"C:\\WINDOWS\\virtool.exe", Sample(348), 348},
        {"C:\\Program Files\\ai.exe", Sample(262), 262},
        {"C:\\clean.exe", *clean, NoSignatureMatched},
        {"C:\\readme.txt", {'h', 'e', 'l', 'l', 'o'}, -2},
    };
    platform::MachineBuilder builder;
    for (const Case& c : cases) builder.File(c.path, c.bytes);
    const platform::BuiltMachine machine = builder.Install();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const int fd = win::_open(c.path.c_str(), win::_O_RDONLY | win::_O_BINARY);
        ASSERT_NE(fd, -1);
        const long length = win::_filelength(fd);
        EXPECT_EQ(length, static_cast<long>(c.bytes.size()));
        if (!ReadPeFileHeader(fd) || !ReadPeSectionTable(fd)) {
            EXPECT_EQ(c.expected, -2);
            win::_close(fd);
            continue;
        }
        EXPECT_EQ(FindEntryPointSignature(fd, static_cast<std::int32_t>(length)), c.expected);

        engine::MemoryFileView memory(c.bytes);
        PeImageInfo inMemory;
        ASSERT_TRUE(engine::ReadPeFileHeader(memory, inMemory) &&
                    engine::ReadPeSectionTable(memory, inMemory));
        EXPECT_EQ(peImageInfo.AddressOfEntryPoint(), inMemory.AddressOfEntryPoint());
        for (std::uint32_t rva : {0u, 0x1000u, inMemory.AddressOfEntryPoint(), 0x80000000u,
                                  inMemory.VirtualAddress(1) + 5}) {
            EXPECT_EQ(RvaToFileOffset(rva, fd), engine::RvaToFileOffset(rva, memory, inMemory))
                << std::hex << rva;
        }
        win::_close(fd);
    }
}

} // namespace
