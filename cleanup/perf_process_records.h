// The performance data's process list as the performance-data way reads it: the Perflib
// counter names give the indices of the Process object and of its "ID Process" counter; the
// block from HKEY_PERFORMANCE_DATA gives one record per process instance. Both readers take
// bytes the registry handed over and never read outside them: a block that ends early or
// points outside itself yields the records read up to there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PerfProcessRecord {
    std::int32_t processId = 0; // 0 is stored as -2, which no process has
    char name[16] = {};         // zero-filled; without terminator when all 16 are used
};

struct PerfCounterIndices {
    std::string processIndex; // the Process object's index, as text (a value name)
    long idProcessIndex = 0;  // the "ID Process" counter's index
};

// The "Counters" value: index and name, alternately, each zero-terminated, ending with an
// empty string. A later name replaces an earlier one.
PerfCounterIndices ReadCounterIndices(const char* list, std::size_t size);

// The records of the block's first object, whose process ids are the counter with the index
// `idProcessIndex`. Empty when the block has no "PERF" signature or no such counter. Every
// instance is read (the list is not cut at 254, so that no process of a busy machine is
// missed); a name that cannot be converted becomes "unknown", one longer than 16 characters
// stays empty.
std::vector<PerfProcessRecord> ReadPerfProcessRecords(const std::uint8_t* block, std::size_t size,
                                                      std::uint32_t idProcessIndex);
