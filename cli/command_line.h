// The command line of scrubwell, scrubwell-machine and scrubwell-sigtool: one option library,
// one shape. `--help` prints the usage, the options and a footer to standard output; `--version`
// prints "NAME VERSION"; both end the program with status 0. A bad command line (an unknown
// option, a missing value, options that exclude each other) prints one line "NAME: REASON" and
// the usage to standard error and ends the program with status 2, before anything runs.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>
#include <string>

namespace cli {

inline constexpr int UsageStatus = 2;

// The version every program reports.
const char* Version();

// Gives `app` the shared flags (-h/--help, --version), the words its usage line shows after
// "[OPTIONS]" (for a program that takes a command: "COMMAND [ARGUMENTS]") and `footer` below
// the options.
void Describe(CLI::App& app, const std::string& usageWords, const std::string& footer);

// Parses the command line. Empty when the program goes on; otherwise the status to end it
// with (help or version printed on `out`, a usage error on `err`). For an app that takes a
// command (prefix_command), an unknown option before the command is a usage error too.
std::optional<int> Parse(CLI::App& app, int argc, const char* const* argv, std::ostream& out,
                         std::ostream& err);

// The usage error's two parts: the one line, then the usage.
int UsageError(const CLI::App& app, const std::string& reason, std::ostream& err);

} // namespace cli
