/*
 * Walks the table in order and stops at the first record that passes, so a later record that would
 * also match is never looked at. All probes share one FileView, and each probe seeks before it
 * reads, so the read position left by earlier probes or records does not matter.
 */
#include "engine/signature_matcher.h"

#include <cstring>

#include "engine/pe_reader.h"

namespace engine {

bool SizeModeAccepts(std::int32_t sizeMode, std::int32_t fileSize, std::int32_t actualLength) {
    switch (sizeMode) {
    case SizeModeExact:
        return fileSize == actualLength;
    case SizeModeNear: {
        // Subtracting as unsigned avoids signed overflow, and the conversion back wraps. For
        // example, fileSize 1000 and actualLength 1003 give -3.
        const auto difference = static_cast<std::int32_t>(static_cast<std::uint32_t>(fileSize) -
                                                          static_cast<std::uint32_t>(actualLength));
        // Both bounds are exclusive: a difference of exactly ±SizeTolerance is rejected.
        return difference > -SizeTolerance && difference < SizeTolerance;
    }
    case SizeModeAny:
        return true;
    default:
        return false; // 0, negative, 4 and above: the record never matches
    }
}

bool ProbeMatches(FileView& file, const PeImageInfo& info, std::int32_t offset,
                  const unsigned char* pattern) {
    // The addition wraps modulo 2^32, so a negative offset lands before the entry point: entry
    // 0x1000 with offset -0x10 gives 0xFF0.
    const std::uint32_t rva = info.AddressOfEntryPoint() + static_cast<std::uint32_t>(offset);
    const std::uint32_t mapped = RvaToFileOffset(rva, file, info);
    // The seek takes a signed 32-bit offset: 2^31 and above are negative and fail.
    if (file.Seek(static_cast<std::int32_t>(mapped)) == -1) return false;
    unsigned char found[SignaturePatternLength];
    if (file.Read(found, SignaturePatternLength) != static_cast<std::int32_t>(SignaturePatternLength)) {
        return false;
    }
    // memcmp rather than a string compare, so zero bytes inside a pattern take part in the
    // comparison.
    return std::memcmp(found, pattern, SignaturePatternLength) == 0;
}

bool SignatureMatches(EntryPointSignature record, FileView& file, std::int32_t fileLength,
                      const PeImageInfo& info) {
    return SizeModeAccepts(record.sizeMode(), record.fileSize(), fileLength) &&
           ProbeMatches(file, info, record.probe1Offset(), record.probe1Pattern()) &&
           ProbeMatches(file, info, record.probe2Offset(), record.probe2Pattern());
}

int FindMatchingSignature(const SignatureTable& table, FileView& file, std::int32_t fileLength,
                          const PeImageInfo& info) {
    int index = 0;
    for (EntryPointSignature record : table) {
        if (SignatureMatches(record, file, fileLength, info)) return index;
        ++index;
    }
    // A table whose first byte is 0 reaches this line without touching the file.
    return NoSignatureMatched;
}

} // namespace engine
