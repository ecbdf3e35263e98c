// Tests a PE file against an entry-point signature table: for each record in table order, the
// size test (no file access), then probe 1, then probe 2 only when probe 1 matched; the first
// record that passes all three wins. Each probe is the entry point's RVA plus the record's
// offset (32-bit, wrapping), mapped to a file offset by RvaToFileOffset, and compared as plain
// 20-byte equality (patterns may hold 0 bytes).
#pragma once

#include <cstdint>

#include "engine/entry_point_signature.h"
#include "engine/file_view.h"
#include "engine/pe_image_info.h"
#include "engine/signature_table.h"

inline constexpr int NoSignatureMatched = -1;

// The program's call, for the entry-point check: the built-in table, the process-wide
// peImageInfo (filled by ReadPeFileHeader and ReadPeSectionTable on `fd`), and the file's
// length as the run-time reported it. The index of the first matching record, or
// NoSignatureMatched.
int FindEntryPointSignature(int fd, std::int32_t fileLength);

namespace engine {

// Whether a record of this size mode and size is a candidate for a file of `actualLength`
// bytes. The difference is taken in 32-bit signed arithmetic, wrapping as the table's users
// always computed it.
bool SizeModeAccepts(std::int32_t sizeMode, std::int32_t fileSize, std::int32_t actualLength);

// Reads 20 bytes at the probe `offset` bytes from the entry point; true when they equal
// `pattern`. A seek that fails (a mapped offset of 2^31 or more) or a short read is no match.
bool ProbeMatches(FileView& file, const PeImageInfo& info, std::int32_t offset,
                  const unsigned char* pattern);

bool SignatureMatches(EntryPointSignature record, FileView& file, std::int32_t fileLength,
                      const PeImageInfo& info);

// The index of the first record of `table` that matches, or NoSignatureMatched.
int FindMatchingSignature(const SignatureTable& table, FileView& file, std::int32_t fileLength,
                          const PeImageInfo& info);

} // namespace engine
