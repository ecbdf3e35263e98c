// RegQueryValueExA on HKEY_PERFORMANCE_DATA, answered from the current machine's process
// table (the registry's default performance-data source).
//   value name "Global", "" or null: every object (the Process object);
//   a list of object indices ("230", "238 230"): those of them the machine has;
//   anything else ("Costly", unknown names): a block without objects.
// A buffer too small (or none) gets ERROR_MORE_DATA, and *lpcbData is left as it was: as on
// Windows, the caller must grow the buffer and ask again. The 9x family has no such key
// (ERROR_BADKEY).
#pragma once

#include "platform/win_types.h"

namespace platform::perf {

win::LSTATUS QueryProcessPerformanceData(win::LPCSTR valueName, win::LPDWORD type, win::LPBYTE data,
                                         win::LPDWORD cbData);

} // namespace platform::perf
