// Arbitrary bytes as a file through CheckEncodedFile on a machine: the begin test, both
// windows, every record kind of the built-in table, and the action that follows a match.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/encoded_file_check.h"
#include "platform/kernel/clock.h"
#include "platform/machine/builder.h"
#include "scan/scan_state.h"

namespace {

constexpr char kPath[] = "C:\\fuzz\\hosts";

platform::BuiltMachine& TheMachine() {
    static platform::BuiltMachine machine = [] {
        platform::UseVirtualClock();
        return platform::MachineBuilder().Folder("C:\\fuzz").Install();
    }();
    return machine;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::BuiltMachine& machine = TheMachine();
    if (!machine->PutFile(kPath, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    scanState = ScanState{};
    // Every action in turn, so that the lines and the removal after a match are run too.
    scanState.action = ActionRemove + static_cast<ActionCode>(size % 5);
    (void)CheckEncodedFile("W32/Crypt.Trojan", kPath);
    return 0;
}
