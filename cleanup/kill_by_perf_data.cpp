// KillByPerformanceData: the way of NT 4 and of NT 6 or later, through the registry's
// performance data.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cleanup/perf_process_records.h"
#include "cleanup/process_kill_ways.h"
#include "platform/crt/win_strings.h"
#include "platform/kernel/win_kernel.h"
#include "platform/registry/win_registry.h"

namespace {

constexpr char kPerflibKey[] = "software\\microsoft\\windows nt\\currentversion\\perflib";
constexpr win::DWORD kFirstQuerySize = 51200;
constexpr win::DWORD kQueryGrowth = 25600;
// Far beyond any process list; a source that keeps asking for more is not followed further.
constexpr win::DWORD kLargestQuery = 64u << 20;

// The file's name without folder and extension, upper-cased: C:\WINNT\SYSTEM32\ABC.EXE -> ABC.
// The path has more than 4 characters.
std::string BaseWithoutExtension(const char* path) {
    std::string copy(path);
    for (char& c : copy) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    copy.resize(copy.size() - 4); // the extension with its dot, as in ".EXE"
    const std::size_t slash = copy.rfind('\\');
    return slash == std::string::npos ? copy : copy.substr(slash + 1);
}

PerfCounterIndices ReadCounterNames() {
    char keyName[260];
    std::snprintf(keyName, sizeof keyName, "%s\\%03x", kPerflibKey, 9);
    win::HKEY key = nullptr;
    if (win::RegOpenKeyExA(win::HKEY_LOCAL_MACHINE, keyName, 0, win::KEY_READ, &key) != win::ERROR_SUCCESS) return {};
    PerfCounterIndices indices;
    win::DWORD size = 0;
    if (win::RegQueryValueExA(key, "Counters", nullptr, nullptr, nullptr, &size) == win::ERROR_SUCCESS) {
        std::vector<char> list(size, 0);
        if (win::RegQueryValueExA(key, "Counters", nullptr, nullptr, reinterpret_cast<win::LPBYTE>(list.data()),
                                  &size) == win::ERROR_SUCCESS) {
            indices = ReadCounterIndices(list.data(), std::min<std::size_t>(size, list.size()));
        }
    }
    win::RegCloseKey(key);
    return indices;
}

// The process instances of the performance data, asked for by the Process object's index.
std::vector<PerfProcessRecord> ReadProcessInstances(const PerfCounterIndices& indices) {
    win::DWORD size = kFirstQuerySize;
    std::vector<std::uint8_t> block(size, 0);
    win::DWORD returned = size;
    win::LSTATUS status = win::RegQueryValueExA(win::HKEY_PERFORMANCE_DATA, indices.processIndex.c_str(), nullptr,
                                                nullptr, block.data(), &returned);
    // The key cannot say how much it needs: grow the buffer until the block fits.
    while (status == win::ERROR_MORE_DATA && returned <= kLargestQuery) {
        size = returned + kQueryGrowth;
        block.assign(size, 0);
        returned = size;
        status = win::RegQueryValueExA(win::HKEY_PERFORMANCE_DATA, indices.processIndex.c_str(), nullptr, nullptr,
                                       block.data(), &returned);
    }
    win::RegCloseKey(win::HKEY_PERFORMANCE_DATA);
    if (status != win::ERROR_SUCCESS || returned == 0) return {};
    return ReadPerfProcessRecords(block.data(), std::min<std::size_t>(returned, block.size()),
                                  static_cast<std::uint32_t>(indices.idProcessIndex));
}

// The whole instance name, letter case aside. Matching only its beginning would end
// "abcdef" while cleaning "abc.exe".
bool NamesFile(const PerfProcessRecord& record, const std::string& base) {
    char name[sizeof record.name + 1] = {};
    std::memcpy(name, record.name, sizeof record.name);
    return !base.empty() && win::_stricmp(name, base.c_str()) == 0;
}

} // namespace

std::int32_t KillByPerformanceData(const char* path) {
    if (std::strlen(path) <= 4) return 0;
    const std::string base = BaseWithoutExtension(path);
    const PerfCounterIndices indices = ReadCounterNames();
    const std::vector<PerfProcessRecord> records = ReadProcessInstances(indices);
    std::int32_t result = 0;
    for (const PerfProcessRecord& record : records) {
        if (!NamesFile(record, base)) continue;
        const win::HANDLE process =
            win::OpenProcess(win::PROCESS_TERMINATE, win::FALSE, static_cast<win::DWORD>(record.processId));
        if (process) {
            if (win::TerminateProcess(process, 0)) result = 1;
            win::CloseHandle(process);
        }
        win::Sleep(500);
    }
    return result;
}
