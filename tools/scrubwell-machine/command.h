// The subcommands of scrubwell-machine. Each is a function over its arguments (those after
// the subcommand's name) that writes what it shows to `out` and returns a failure with a
// message for bad arguments or a bad machine. A new subcommand is one function here and
// one line in the table of machine_tool.cpp.
#pragma once

#include <memory>
#include <ostream>
#include <span>
#include <string>

#include "platform/machine/machine.h"
#include "platform/support/result.h"

namespace tools {

using Args = std::span<const std::string>;
using platform::Result;

struct Command {
    const char* name;
    const char* arguments; // as the usage line shows them
    const char* summary;
    Result<void> (*run)(Args args, std::ostream& out);
};

// A failure that shows the command's usage line.
platform::Error UsageError(const Command& command);
const Command& FindCommandOrDie(const char* name);

// The machine in `folder`, with the folder named in the message when it is refused.
Result<std::unique_ptr<platform::Machine>> LoadMachine(const std::string& folder);

Result<void> RunNew(Args args, std::ostream& out);
Result<void> RunDemo(Args args, std::ostream& out);
Result<void> RunDrive(Args args, std::ostream& out);
Result<void> RunPut(Args args, std::ostream& out);
Result<void> RunAttrib(Args args, std::ostream& out);
Result<void> RunRegImport(Args args, std::ostream& out);
Result<void> RunShow(Args args, std::ostream& out);
Result<void> RunLeftovers(Args args, std::ostream& out);
Result<void> RunProcess(Args args, std::ostream& out);
Result<void> RunService(Args args, std::ostream& out);
Result<void> RunPrivilege(Args args, std::ostream& out);
Result<void> RunBoot(Args args, std::ostream& out);
Result<void> RunQuarantine(Args args, std::ostream& out);
Result<void> RunAttach(Args args, std::ostream& out);

} // namespace tools
