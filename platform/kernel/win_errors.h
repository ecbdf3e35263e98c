// The last-error value of the Windows calls (one thread, as in the program).
#pragma once

#include "platform/win_types.h"

namespace win {

DWORD GetLastError();
void SetLastError(DWORD dwErrCode);

} // namespace win
