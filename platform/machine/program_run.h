// What the running program keeps on its machine while it runs and never writes to disk: the
// privileges it has enabled in its token, and the end of Windows it has asked for.
#pragma once

#include "platform/support/text.h"

#include "platform/win_types.h"

#include <map>
#include <optional>
#include <set>
#include <string>

namespace platform {

// What ExitWindowsEx asked for: the program ends first, then the machine logs off, shuts down
// or restarts.
enum class SystemExit { Logoff, Shutdown, Restart };

struct ProgramRun {
    std::set<std::string, LessNoCase> enabledPrivileges;
    std::optional<SystemExit> exitRequest;
    // The first write of the machine's own files (machine.json, registry.reg) that failed
    // while the program ran, with its reason: the machine on disk lacks a change.
    std::optional<std::string> unsavedWrite;
    // The attributes a file had before the program first changed them (by Windows path): a
    // file the program makes writable and then deletes is kept in the quarantine with these,
    // so that a restore gives back the file as it was.
    std::map<std::string, win::DWORD, LessNoCase> attributesBefore;
};

} // namespace platform
