// scrubwell's command line. Every option but --report stands for one of the program's
// environment variables and wins over it: the parsed options are written into the environment,
// where the start-up reads them, so a variable alone keeps working as it always did.
//
//   --machine DIR       SCRUBWELL_MACHINE
//   --window            SCRUBWELL_DISPLAY=sdl
//   --offscreen         SCRUBWELL_DISPLAY=offscreen
//   --script FILE       SCRUBWELL_SCRIPT
//   --screenshots DIR   SCRUBWELL_SCREENSHOTS
//   --report FILE       the JSON report of the run
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <variant>

namespace app {

struct ProgramOptions {
    std::optional<std::string> machine;
    std::optional<std::string> display; // "sdl" or "offscreen"
    std::optional<std::string> script;
    std::optional<std::string> screenshots;
    std::optional<std::string> report;
};

// The parsed options, or the status to end with at once (help, version, a usage error: what to
// say is already on `out` or `err`).
std::variant<ProgramOptions, int> ParseProgramOptions(int argc, const char* const* argv,
                                                      std::ostream& out, std::ostream& err);

// Writes each option given into its environment variable.
void ApplyToEnvironment(const ProgramOptions& options);

} // namespace app
