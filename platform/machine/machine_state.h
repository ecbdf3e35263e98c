// The inside of a Machine, shared by the files that implement it.
#pragma once

#include <filesystem>
#include <string>

#include "platform/machine/machine.h"
#include "platform/machine/program_run.h"

namespace platform {

struct Machine::State {
    std::filesystem::path folder;
    MachineConfig config;
    RegistryTree registry;
    Durability durability = Durability::Flushed;
    ProgramRun run;
};

} // namespace platform
