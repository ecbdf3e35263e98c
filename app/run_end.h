// The end of a run: a run whose changes the machine's own files could not take says so, once,
// and does not end as a success.
#pragma once

#include <ostream>

namespace app {

// `code` as the run would end, or 1 in place of 0 when a write of the current machine's own
// files failed during the run; then one line on `err` names the reason.
int CheckMachineSaved(int code, std::ostream& err);

} // namespace app
