// What each Windows family has of the process, security and service interfaces. "other" is
// laid out as 9x and "undetermined" as NT 5 (their version query is what differs).
#pragma once

#include "platform/machine/machine_config.h"

namespace platform {

// Tokens and privileges, the service control manager, the performance data, psapi.dll and
// the pending file operations: the NT family's.
inline bool HasNtSecurity(Family f) { return IsNtFamily(f) || f == Family::Undetermined; }
inline bool HasPsapi(Family f) { return HasNtSecurity(f); }
// kernel32 has the Toolhelp functions everywhere but on NT 4.
inline bool HasToolhelp(Family f) { return f != Family::Nt4; }

} // namespace platform
