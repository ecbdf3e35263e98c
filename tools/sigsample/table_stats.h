// What a signature table says about itself, computed from its records: the numbers the
// maintainer checks after every change of the table (scrubwell-sigtool stats, and the tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/signature_table.h"

namespace sigsample {

struct NameStats {
    std::string name;
    int records = 0;
    int runs = 0; // maximal stretches of consecutive records with this name
};

struct TableStats {
    int records = 0;
    std::vector<NameStats> names; // in order of first appearance
    int namesInSeveralRuns = 0;
    std::size_t longestName = 0;
    std::map<std::int32_t, int> sizeModes; // mode -> records
    std::int32_t minFileSize = 0, maxFileSize = 0;
    int distinctSizes = 0;
    int sizesSharedByNames = 0; // sizes that records of different names have in common
    std::int32_t minProbe1 = 0, maxProbe1 = 0, minProbe2 = 0, maxProbe2 = 0;
    int probe1BeforeEntry = 0, probe2BeforeEntry = 0; // negative offsets
    int zeroOffsets = 0;         // records with an offset of 0
    int equalOffsets = 0;        // records whose two offsets are equal
    std::vector<int> zeroProbe1; // indices of records with an all-zero pattern
    std::vector<int> zeroProbe2;
    bool terminatorAllZero = false; // all 108 bytes of the record that ends the table
};

TableStats ComputeTableStats(const SignatureTable& table);

// One property a line: "what<TAB>value"; the names come last, one a line with their counts.
void PrintTableStats(const SignatureTable& table, const TableStats& stats, std::ostream& out);

} // namespace sigsample
