// The machine the program starts on. SCRUBWELL_MACHINE names a machine folder: the program runs
// on it and its changes stay there (a later run, or scrubwell-machine, sees them). Without it
// the program runs on a fresh default machine that `makeDefault` builds in a temporary folder,
// which goes when the returned handle goes - so every run of the bare program starts from the
// same infected installation and does its real job with no set-up.
#pragma once

#include <functional>
#include <optional>

#include "platform/machine/builder.h"
#include "platform/support/result.h"

namespace platform {

// Makes the chosen machine current. The handle holds the default machine while the program
// runs (empty when SCRUBWELL_MACHINE named one); a folder that cannot be loaded is refused
// with the loader's message.
Result<std::optional<BuiltMachine>> StartMachine(const std::function<Result<MachineBuilder>()>& makeDefault);

} // namespace platform
