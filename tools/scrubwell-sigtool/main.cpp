/*
 * Hands the command line to RunSigtool after CLI11 has taken the program's own options. If
 * flushing std::cout fails, the exit status becomes 1, so output that never reached stdout, such
 * as dump's bytes, is not reported as success.
 */
#include "cli/command_line.h"
#include "tools/scrubwell-sigtool/sigtool.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    CLI::App cmd("The maintainer's tool for the built-in entry-point signature table.",
                 "scrubwell-sigtool");
    cli::Describe(cmd, "COMMAND [ARGUMENTS]",
                  "Commands:\n" + sigtool::CommandList() + "\nSee scrubwell-sigtool(1).");
    cmd.prefix_command();
    if (auto done = cli::Parse(cmd, argc, argv, std::cout, std::cerr)) return *done;
    const int status = sigtool::RunSigtool(cmd.remaining(), std::cout, std::cerr);
    std::cout.flush();
    return std::cout ? status : 1;
}
