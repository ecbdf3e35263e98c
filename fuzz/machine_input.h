// The fuzz input as a file of a simulated machine, for the targets that run the program's own
// checks on files by path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/kernel/clock.h"
#include "platform/machine/builder.h"
#include "state/scan_state.h"

// Installs the machine `make` builds (once per process, on the virtual clock), writes the input
// as the file `path` and starts from a fresh scan state. False when the file cannot be written.
template <typename Make>
bool InputAsMachineFile(Make make, const char* path, const std::uint8_t* data, std::size_t size) {
    static platform::BuiltMachine machine = [&make] {
        platform::UseVirtualClock();
        return make().Install();
    }();
    if (!machine->PutFile(path, std::string_view(reinterpret_cast<const char*>(data), size))) return false;
    scanState = ScanState{};
    return true;
}
