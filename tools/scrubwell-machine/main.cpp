/*
 * Lets CLI11 handle the program's own options and help, with the command list in the description.
 * prefix_command stops parsing at the first positional word, so the command and its arguments
 * reach RunMachineTool unparsed through remaining().
 */
#include "cli/command_line.h"
#include "tools/scrubwell-machine/machine_tool.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    CLI::App cmd("Makes, fills and inspects simulated Windows machines.", "scrubwell-machine");
    cli::Describe(cmd, "COMMAND [ARGUMENTS]",
                  "Commands:\n" + tools::CommandList() + "\nSee scrubwell-machine(1).");
    cmd.prefix_command();
    if (auto done = cli::Parse(cmd, argc, argv, std::cout, std::cerr)) return *done;
    return tools::RunMachineTool(cmd.remaining(), std::cout, std::cerr);
}
