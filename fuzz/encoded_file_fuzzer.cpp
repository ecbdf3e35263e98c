// Arbitrary bytes as a file through CheckEncodedFile on a machine: the begin test, both
// windows, every record kind of the built-in table, and the action that follows a match.
#include <cstddef>
#include <cstdint>

#include "engine/encoded_file_check.h"
#include "fuzz/machine_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr char path[] = "C:\\fuzz\\hosts";
    const auto machine = [] { return platform::MachineBuilder().Folder("C:\\fuzz"); };
    if (!InputAsMachineFile(machine, path, data, size)) return 0;
    // Every action in turn, so that the lines and the removal after a match are run too.
    scanState.action = ActionRemove + static_cast<ActionCode>(size % 5);
    (void)CheckEncodedFile("W32/Crypt.Trojan", path);
    return 0;
}
