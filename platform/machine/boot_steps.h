// The steps of BootMachine, one file each.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/machine/boot.h"
#include "platform/machine/quarantine.h"

namespace platform::boot {

// The NT family's pending operations, carried out and cleared.
Result<void> CarryOutPendingOperations(Machine& machine, BootReport& report);
// The 9x family's wininit.ini [rename] section, carried out; the file becomes wininit.bak.
Result<void> CarryOutWininit(Machine& machine, BootReport& report);
// Services whose key is still there start again (a process of their ImagePath); the others
// leave the table.
Result<void> StartServices(Machine& machine, BootReport& report);
// A process for every Run and RunServices value whose program exists.
Result<void> StartAutostartPrograms(Machine& machine, BootReport& report);

// File operations of the start, on the host: each answers a failure with its reason.
// A file is kept in the quarantine first (quarantine.h).
Result<void> DeleteEntry(Machine& machine, std::string_view winPath,
                         QuarantineOperation operation = QuarantineOperation::DeleteAtStart);
Result<void> MoveEntry(Machine& machine, std::string_view from, std::string_view to, bool replace);

// The file that a command line starts, as on disk: environment variables expanded, the
// program quoted or not (an unquoted path with blanks is tried at each blank, shortest
// first, as Windows tries it), ".exe" added to a name without extension, a name without a
// folder looked up in the Windows and system directories.
std::optional<std::string> ProgramOfCommand(const Machine& machine, std::string_view command);

} // namespace platform::boot
