/*
 * Picks the machine the program runs on: a folder named by SCRUBWELL_MACHINE is loaded and made
 * current, otherwise the caller's builder installs a fresh default whose handle is returned.
 */
#include "platform/machine/startup.h"

#include <cstdlib>

namespace platform {

Result<std::optional<BuiltMachine>> StartMachine(const std::function<Result<MachineBuilder>()>& makeDefault) {
    const char* named = std::getenv("SCRUBWELL_MACHINE");
    if (named && *named) {
        auto machine = Machine::Load(named);
        if (!machine) return Fail(machine.error());
        SetCurrentMachine(std::move(*machine));
        return std::optional<BuiltMachine>{};
    }
    auto builder = makeDefault();
    if (!builder) return Fail("the default machine: " + builder.error());
    return std::optional<BuiltMachine>(builder->Install());
}

} // namespace platform
