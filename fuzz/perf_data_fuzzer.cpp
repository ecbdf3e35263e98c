// The performance-data way's readers fed with arbitrary bytes: as a block from
// HKEY_PERFORMANCE_DATA (in a buffer of exactly its size, so that any read past the byte
// count the registry returned is caught) and as the Perflib "Counters" list; then the whole
// way, with the registry handing over the same bytes, on a machine where nothing matches.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "cleanup/perf_process_records.h"
#include "cleanup/process_kill_ways.h"
#include "platform/kernel/clock.h"
#include "platform/machine/builder.h"
#include "platform/registry/performance_data.h"

namespace {

std::vector<std::uint8_t>& Input() {
    static std::vector<std::uint8_t> input;
    return input;
}

platform::BuiltMachine& TheMachine() {
    static platform::BuiltMachine machine = [] {
        platform::UseVirtualClock();
        // The registry answers with the fuzzer's bytes, growing the caller's buffer as Windows
        // makes it: ERROR_MORE_DATA until it fits.
        platform::SetPerformanceDataSource([](win::LPCSTR, win::LPDWORD, win::LPBYTE data, win::LPDWORD cb) {
            const std::vector<std::uint8_t>& in = Input();
            if (!cb) return static_cast<win::LSTATUS>(win::ERROR_INVALID_PARAMETER);
            if (!data || *cb < in.size()) return static_cast<win::LSTATUS>(win::ERROR_MORE_DATA);
            if (!in.empty()) std::memcpy(data, in.data(), in.size());
            *cb = static_cast<win::DWORD>(in.size());
            return static_cast<win::LSTATUS>(win::ERROR_SUCCESS);
        });
        return platform::MachineBuilder().Family(platform::Family::Nt4).Install();
    }();
    return machine;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)TheMachine();
    const std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[size ? size : 1]);
    if (size) std::memcpy(exact.get(), data, size);
    for (const std::uint32_t index : {784u, 0u}) (void)ReadPerfProcessRecords(exact.get(), size, index);
    (void)ReadCounterIndices(reinterpret_cast<const char*>(exact.get()), size);

    Input().assign(data, data + size);
    (void)KillByPerformanceData("C:\\WINNT\\system32\\nothing.exe");
    return 0;
}
