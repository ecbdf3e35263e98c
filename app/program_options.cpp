/*
 * Turns the command line into ProgramOptions through a CLI::App parser, then ApplyToEnvironment
 * copies each option given into its SCRUBWELL_ variable, so a start-up that reads only the
 * environment sees the command line's choice. ParseProgramOptions returns either the options or an
 * int status: one from cli::Parse when the parser has already answered, or a usage error when more
 * than one screen flag was given. The report option is never written into the environment.
 */
#include "app/program_options.h"

#include "cli/command_line.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace app {

std::variant<ProgramOptions, int> ParseProgramOptions(int argc, const char* const* argv,
                                                      std::ostream& out, std::ostream& err) {
    ProgramOptions options;
    CLI::App cmd("Finds and removes the W32/Crypt trojan family on a simulated Windows machine.",
                 "scrubwell");
    cli::Describe(cmd, "", "Each option wins over its environment variable. See scrubwell(1).");
    bool window = false, desktop = false, offscreen = false;
    cmd.add_option("--machine", options.machine, "The machine folder to clean (SCRUBWELL_MACHINE)")
        ->type_name("DIR");
    cmd.add_flag("--window", window,
                 "Show each of the program's windows as a desktop window (SCRUBWELL_DISPLAY=sdl)");
    cmd.add_flag("--desktop", desktop,
                 "Show the whole simulated screen in one desktop window (SCRUBWELL_DISPLAY=desktop)");
    cmd.add_flag("--offscreen", offscreen, "Run without a screen (SCRUBWELL_DISPLAY=offscreen)");
    cmd.add_option("--script", options.script,
                   "Drive the program with the steps of FILE (SCRUBWELL_SCRIPT)")
        ->type_name("FILE");
    cmd.add_option("--screenshots", options.screenshots,
                   "Where the default offscreen run saves its screenshots (SCRUBWELL_SCREENSHOTS)")
        ->type_name("DIR");
    cmd.add_option("--report", options.report, "Write a JSON report of the run to FILE")
        ->type_name("FILE");
    // When cli::Parse gives a status, the run ends with it at once and no option is checked
    // further.
    if (auto done = cli::Parse(cmd, argc, argv, out, err)) return *done;
    // One screen at most.
    std::vector<std::pair<const char*, const char*>> screens;
    if (window) screens.emplace_back("--window", "sdl");
    if (desktop) screens.emplace_back("--desktop", "desktop");
    if (offscreen) screens.emplace_back("--offscreen", "offscreen");
    // Screen flags are gathered in the fixed order window, desktop, offscreen, so the error names
    // the first two in that order: --offscreen --desktop reports "--desktop excludes --offscreen",
    // whatever their order on the command line.
    if (screens.size() > 1) {
        return cli::UsageError(cmd, std::string(screens[0].first) + " excludes " + screens[1].first, err);
    }
    // With no screen flag, display stays empty, so ApplyToEnvironment writes no SCRUBWELL_DISPLAY
    // and a variable already set keeps its value.
    if (!screens.empty()) options.display = screens[0].second;
    return options;
}

void ApplyToEnvironment(const ProgramOptions& options) {
    auto put = [](const char* name, const std::optional<std::string>& value) {
        // The last argument 1 makes setenv overwrite a value already set; an option not given
        // leaves its variable untouched.
        if (value) ::setenv(name, value->c_str(), 1);
    };
    put("SCRUBWELL_MACHINE", options.machine);
    put("SCRUBWELL_DISPLAY", options.display);
    put("SCRUBWELL_SCRIPT", options.script);
    put("SCRUBWELL_SCREENSHOTS", options.screenshots);
}

} // namespace app
