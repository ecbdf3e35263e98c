// Handles of kernel objects (processes, snapshots, tokens); a search handle is closed with
// FindClose instead.
#pragma once

#include "platform/win_types.h"

namespace win {

BOOL CloseHandle(HANDLE hObject);

} // namespace win
