// What the running program keeps on its machine while it runs and never writes to disk: the
// privileges it has enabled in its token, and the end of Windows it has asked for.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "platform/support/text.h"

namespace platform {

// What ExitWindowsEx asked for: the program ends first, then the machine logs off, shuts down
// or restarts.
enum class SystemExit { Logoff, Shutdown, Restart };

struct ProgramRun {
    std::set<std::string, LessNoCase> enabledPrivileges;
    std::optional<SystemExit> exitRequest;
};

} // namespace platform
