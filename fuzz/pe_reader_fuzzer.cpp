// Arbitrary bytes as a file through the PE reader, the address mapping and the signature
// matcher: the built-in table, and a table of the fuzzer's own whose records are candidates for
// any file size, so that probes are mapped and read whatever the input's length.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/memory_file_view.h"
#include "engine/pe_reader.h"
#include "engine/signature_matcher.h"

namespace {

std::vector<unsigned char> AnySizeTable() {
    // Offsets before the image, around the entry point, far past it, and wrapping.
    const std::int32_t offsets[][2] = {
        {-0x1000, 0x10}, {-1, 1}, {0x200000, -0x200000}, {0x7FFFFFFF, -0x7FFFFFFF - 1}};
    std::vector<unsigned char> table;
    for (const auto& pair : offsets) {
        EntryPointSignatureFields f;
        f.name = "W32/Fuzz.Any.Size";
        f.sizeMode = SizeModeAny;
        f.probe1Offset = pair[0];
        f.probe2Offset = pair[1];
        unsigned char record[EntryPointSignatureSize];
        EncodeEntryPointSignature(f, record); // all-zero patterns: zero-filled files match
        table.insert(table.end(), record, record + EntryPointSignatureSize);
    }
    table.resize(table.size() + EntryPointSignatureSize, 0);
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<unsigned char> anySize = AnySizeTable();
    engine::MemoryFileView file({data, size});
    PeImageInfo info;
    if (!engine::ReadPeFileHeader(file, info)) return 0;
    // The mapping must stay within the section store even for a header the next step refuses
    // (more than 20 sections).
    (void)engine::RvaToFileOffset(0x1000, file, info);
    if (!engine::ReadPeSectionTable(file, info)) return 0;
    const std::int32_t length = file.Length();
    (void)engine::FindMatchingSignature(SignatureTable::BuiltIn(), file, length, info);
    (void)engine::FindMatchingSignature(SignatureTable(anySize.data()), file, length, info);
    for (std::uint32_t rva : {0u, info.AddressOfEntryPoint(), 0xFFFFFFFFu}) {
        (void)engine::RvaToFileOffset(rva, file, info);
    }
    return 0;
}
