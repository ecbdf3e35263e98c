/*
 * Sleep and GetTickCount act on the current clock; the tick count is cast to DWORD.
 */
#include "platform/kernel/clock.h"
#include "platform/kernel/win_time.h"

namespace win {

void Sleep(DWORD dwMilliseconds) { platform::CurrentClock().SleepMs(dwMilliseconds); }

DWORD GetTickCount() { return static_cast<DWORD>(platform::CurrentClock().NowMs()); }

} // namespace win
