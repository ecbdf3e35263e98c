// Other programs running on the same machine, as FindWindowA sees them through the machine's
// run folder (find_window.cpp).
#pragma once

namespace platform::user {

// The host process id of the other program whose window FindWindowA found last, or 0 when
// it has found none: start-up uses it to say why a run ended at once.
long LastOtherProgramFound();

} // namespace platform::user
