// Synthetic PE files for the signature table: the maintainer's samples, the infected files of
// tests and of the demo machine. A sample has exactly its record's size and carries the record's
// two patterns where the engine's reader maps the probes, so the matcher finds it - and finds no
// earlier record of the table, because a sample is checked against the whole table before it is
// handed out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/signature_table.h"
#include "platform/support/result.h"

namespace sigsample {

struct Probe {
    std::int32_t offset = 0;              // from the entry point, in the loaded image
    const unsigned char* pattern = nullptr; // 20 bytes
};

// The smallest image BuildProbeImage can lay out: headers, then two sections of 20 bytes.
inline constexpr std::uint32_t MinimumImageSize = 0x200 + 2 * 20;

// A PE32 image of `size` bytes with two sections; each probe's 20 bytes stand at the file
// offset the reader maps its RVA to. `layout` picks one of a few placements of the probes inside
// their sections (a second try when an earlier record happens to match the first). The probes'
// offsets must differ.
platform::Result<std::vector<unsigned char>> BuildProbeImage(std::uint32_t size, Probe first,
                                                             Probe second, unsigned layout = 0);

// The sample for record `index` of `table` (which must lie before the terminator): matches that
// record and no earlier one. Fails with a message naming the record when no placement does.
platform::Result<std::vector<unsigned char>> BuildSample(const SignatureTable& table,
                                                         std::size_t index);

// The index the engine's reader and matcher give `bytes` against `table`: a record index,
// NoSignatureMatched, or NotAPeImage.
inline constexpr int NotAPeImage = -2;
int MatchImage(const SignatureTable& table, const std::vector<unsigned char>& bytes);

} // namespace sigsample
