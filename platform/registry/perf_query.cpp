/*
 * Answers RegQueryValueExA on HKEY_PERFORMANCE_DATA from the current machine. It checks the
 * machine and its family, decides from the value name whether the Process object is included, and
 * lists the machine's processes between an Idle and a _Total instance. It builds the block and
 * copies it out only when the caller's buffer is large enough.
 */
#include "platform/registry/perf_query.h"

#include <cstring>
#include <sstream>

#include "platform/kernel/clock.h"
#include "platform/kernel/family_features.h"
#include "platform/machine/machine.h"
#include "platform/registry/perf_counter_names.h"
#include "platform/registry/perf_data_block.h"
#include "platform/registry/tree.h"

namespace platform::perf {
namespace {

bool AsksForProcesses(win::LPCSTR valueName) {
    // A null name counts as empty and so asks for every object.
    const std::string_view name = valueName ? valueName : "";
    if (name.empty() || EqualsNoCase(name, "Global")) return true;
    // Whitespace separates the words, and any word equal to "230" asks for the Process object:
    // "238 230" does, "238" and "Costly" do not.
    std::istringstream words{std::string(name)};
    std::string word;
    while (words >> word) {
        if (word == std::to_string(kProcessObject)) return true;
    }
    return false;
}

std::u16string SystemName(const Machine& machine) {
    for (const auto& [name, value] : machine.profile().environment) {
        if (EqualsNoCase(name, "COMPUTERNAME")) return AnsiToUtf16(value);
    }
    // Used when the environment has no COMPUTERNAME.
    return u"SCRUBWELL";
}

} // namespace

win::LSTATUS QueryProcessPerformanceData(win::LPCSTR valueName, win::LPDWORD type, win::LPBYTE data,
                                         win::LPDWORD cbData) {
    const Machine* machine = CurrentMachineOrNull();
    if (!machine) return win::ERROR_NOT_READY;
    if (!HasNtSecurity(machine->profile().family)) return win::ERROR_BADKEY;
    // A size pointer is required even to find out the needed size.
    if (!cbData) return win::ERROR_INVALID_PARAMETER;
    BlockContents contents;
    contents.systemName = SystemName(*machine);
    contents.processObject = AsksForProcesses(valueName);
    // Milliseconds times 10,000 give 100 ns units: 1,500 ms becomes 15,000,000.
    contents.perfTime100ns = CurrentClock().NowMs() * 10'000;
    // The system's own idle process and the total come with every process list of NT.
    contents.processes.push_back({u"Idle", 0});
    for (const MachineProcess& p : machine->processes()) contents.processes.push_back({InstanceName(p.image), p.id});
    contents.processes.push_back({u"_Total", 0});
    const std::vector<std::uint8_t> block = BuildPerformanceBlock(contents);
    // The block is built in full before the size check, and this return leaves *cbData unwritten,
    // so the caller learns no size and must try again with a larger buffer.
    if (!data || *cbData < block.size()) return win::ERROR_MORE_DATA;
    std::memcpy(data, block.data(), block.size());
    *cbData = static_cast<win::DWORD>(block.size());
    if (type) *type = kRegBinary;
    return win::ERROR_SUCCESS;
}

} // namespace platform::perf
