// Runs scrubwell-machine in the test's process and keeps what it printed.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tools/scrubwell-machine/machine_tool.h"

namespace tools {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

inline ToolRun Tool(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = RunMachineTool(args, out, err);
    return {status, out.str(), err.str()};
}

} // namespace tools
