// The inside of a Machine, shared by the files that implement it.
#pragma once

#include "platform/machine/machine.h"
#include "platform/machine/program_run.h"
#include "platform/registry/hive_set.h"

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct Machine::State {
    std::filesystem::path folder;
    MachineConfig config;
    RegistryTree registry;
    HiveSet hives; // the keys of the registry kept in hive files
    Durability durability = Durability::Flushed;
    ProgramRun run;
    // The files the locks lie on, by identity and host path (in the order of config.locks),
    // found again after every change of the settings.
    struct LockedFile {
        FileId id;
        std::filesystem::path host;
    };
    mutable std::vector<LockedFile> lockedFiles;
    mutable bool lockedFilesKnown = false;
};

} // namespace platform
