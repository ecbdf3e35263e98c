/*
 * Holds a fixed table of performance counter indices and English names and writes it into the tree
 * as the REG_MULTI_SZ "Counters" value of Perflib\009.
 */
#include "platform/registry/perf_counter_names.h"

#include <string>

namespace platform::perf {
namespace {

// Entries run in ascending index order.
constexpr CounterName kNames[] = {
    {1, "1847"}, // the list's first entry: the highest index in use
    {2, "System"},
    {4, "Memory"},
    {6, "% Processor Time"},
    {10, "File Read Operations/sec"},
    {28, "Page Faults/sec"},
    {142, "% User Time"},
    {144, "% Privileged Time"},
    {172, "Virtual Bytes Peak"},
    {174, "Virtual Bytes"},
    {178, "Working Set Peak"},
    {180, "Working Set"},
    {182, "Page File Bytes Peak"},
    {184, "Page File Bytes"},
    {186, "Private Bytes"},
    {230, "Process"},
    {232, "Thread"},
    {238, "Processor"},
    {680, "Thread Count"},
    {682, "Priority Base"},
    {684, "Elapsed Time"},
    {784, "ID Process"},
    {952, "Handle Count"},
    {1410, "Creating Process ID"},
};

} // namespace

std::span<const CounterName> CounterNames() { return kNames; }

void AddPerflibCounterNames(RegistryTree& tree) {
    RegKey* key = tree.localMachine.FindPath(kPerflibEnglishKey);
    // Without that key nothing is written and the key is not created.
    if (!key) return;
    RegValue value;
    value.name = "Counters";
    value.type = kRegMultiSz;
    for (const CounterName& c : kNames) {
        // Each entry adds two NUL-terminated strings, index then name: {2, "System"} appends
        // "2\0System\0".
        for (const std::string& text : {std::to_string(c.index), std::string(c.name)}) {
            value.data.insert(value.data.end(), text.begin(), text.end());
            value.data.push_back(0);
        }
    }
    // The extra NUL after the last string ends the REG_MULTI_SZ list.
    value.data.push_back(0);
    key->SetValue(std::move(value));
}

} // namespace platform::perf
