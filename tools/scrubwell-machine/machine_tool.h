// scrubwell-machine: makes, fills and inspects simulated machines.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tools {

// Runs one command line (without the program's name). Returns the exit status: 0, or 2
// for bad arguments or a bad machine, with the reason on `err`.
int RunMachineTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Every command with its arguments and what it does, two lines a command.
std::string CommandList();

} // namespace tools
