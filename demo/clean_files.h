// The clean files of the demo machine: folders of documents, settings and programs, generated
// from a fixed seed so that every build of the machine is the same, with every tenth file a
// PE program that no record of the signature table matches.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/machine/builder.h"
#include "platform/machine/machine_config.h"

namespace demo {

// A PE program of a few KB that the built-in table does not match (`seed` picks its bytes).
std::vector<unsigned char> CleanPe(std::uint32_t seed);

// Adds `count` clean files below the Windows folder, Program Files, the user's documents and
// the second fixed drive.
void AddCleanFiles(platform::MachineBuilder& builder, const platform::Profile& profile, int count);

} // namespace demo
