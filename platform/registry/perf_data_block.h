// The performance-data block that RegQueryValueExA answers on HKEY_PERFORMANCE_DATA, written
// field by field in Windows' layouts (little-endian, the 32-bit program's pointer fields as
// 32-bit zeros):
//   PERF_DATA_BLOCK (88 bytes, "PERF" in UTF-16) and the system's name, padded to 8;
//   one PERF_OBJECT_TYPE (64 bytes), the Process object, when it was asked for, followed by
//   its PERF_COUNTER_DEFINITIONs (40 bytes each) and its instances: each a
//   PERF_INSTANCE_DEFINITION (24 bytes) with its UTF-16 name, padded to 8, then its
//   PERF_COUNTER_BLOCK, whose "ID Process" counter holds the process id.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace platform::perf {

inline constexpr std::size_t kDataBlockSize = 88;
inline constexpr std::size_t kObjectTypeSize = 64;
inline constexpr std::size_t kCounterDefinitionSize = 40;
inline constexpr std::size_t kInstanceDefinitionSize = 24;

struct ProcessInstance {
    std::u16string name; // the image's name without its extension, as the NT family shows it
    win::DWORD id = 0;
};

struct BlockContents {
    std::u16string systemName;
    bool processObject = true; // false: a block with no object (nothing asked for was there)
    std::vector<ProcessInstance> processes;
    std::uint64_t perfTime100ns = 0;
};

std::vector<std::uint8_t> BuildPerformanceBlock(const BlockContents& contents);

// "abc.exe" -> u"abc"; "C:\x\a.b.exe" -> u"a.b". Bytes of the ANSI code page.
std::u16string InstanceName(std::string_view image);
std::u16string AnsiToUtf16(std::string_view text);

} // namespace platform::perf
