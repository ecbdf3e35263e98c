#include <iostream>
#include <string>
#include <vector>

#include "tools/scrubwell-machine/machine_tool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tools::RunMachineTool(args, std::cout, std::cerr);
}
