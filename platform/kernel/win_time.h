// Pauses and time readings through the machine's one clock (platform/kernel/clock.h).
#pragma once

#include "platform/win_types.h"

namespace win {

void Sleep(DWORD dwMilliseconds);
// Milliseconds of the clock, wrapping around after 49.7 days as on Windows.
DWORD GetTickCount();

} // namespace win
