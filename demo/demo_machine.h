// The demo machine: an infected Windows installation that sends the program down every road it
// has - trojan files in the system folder, in Program Files, in the temporary folder and on a
// second fixed drive; a read-only one; the image of a running process; one whose process refuses
// termination and runs as a service (NT); one a system process has loaded as a module, so that
// only the restart removes it; autostart values naming them by full path, through an
// environment variable and by bare name; a hosts file carrying the worm's encoded copy; the help
// program with its hand cursor; a removable and a CD drive; and a few thousand clean files, PE
// files among them. Everything is deterministic: two builds give the same machine.
#pragma once

#include <filesystem>

#include "platform/machine/builder.h"
#include "platform/support/result.h"

namespace demo {

// The builder of the demo machine of `family` (Nt5 or Win9x roads; other families get the NT
// layout of their profile).
platform::Result<platform::MachineBuilder> DemoMachine(platform::Family family);

// Writes the demo machine into `folder` (which must not exist or be empty), without flushing
// each file: a lost demo machine is made again in seconds.
platform::Result<void> WriteDemoMachine(const std::filesystem::path& folder,
                                        platform::Family family = platform::Family::Nt5);

} // namespace demo
