// The performance counters' names in English, as Perflib\009 "Counters" lists them: a
// REG_MULTI_SZ of index and name, alternately. The indices are Windows' own ("230" Process,
// "784" ID Process), so a program that looks a counter up by name finds it where it would on
// Windows. The performance-data block (perf_data_block.h) uses the same indices.
#pragma once

#include <span>
#include <string_view>

#include "platform/registry/tree.h"
#include "platform/win_types.h"

namespace platform::perf {

inline constexpr std::string_view kPerflibEnglishKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Perflib\\009";

inline constexpr win::DWORD kProcessObject = 230;
inline constexpr win::DWORD kIdProcessCounter = 784;

struct CounterName {
    win::DWORD index;
    const char* name;
};
// Every name the installation lists, by index.
std::span<const CounterName> CounterNames();

// Writes "Counters" into Perflib\009 when the tree has that key (an NT installation).
void AddPerflibCounterNames(RegistryTree& tree);

} // namespace platform::perf
