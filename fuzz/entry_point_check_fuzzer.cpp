// Arbitrary bytes as a file through CheckEntryPointSignatures on a machine: the PE reader, the
// walk of the built-in table with its probes, and (for a file that matches) the autostart
// cleanup and the removal that follow.
#include <cstddef>
#include <cstdint>

#include "engine/entry_point_check.h"
#include "fuzz/machine_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr char path[] = "C:\\fuzz\\file.exe";
    const auto machine = [] {
        return platform::MachineBuilder().Folder("C:\\fuzz").RegValue(
            "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "Fuzz", "C:\\fuzz\\file.exe");
    };
    if (!InputAsMachineFile(machine, path, data, size)) return 0;
    scanState.memoryMode = false;
    scanState.action = ActionRemove;
    (void)CheckEntryPointSignatures(EntryPointThreatName, path);
    return 0;
}
