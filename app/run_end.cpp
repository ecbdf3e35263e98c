/*
 * Turns a success into 1 when the current machine recorded an unsaved write, naming it on err;
 * other statuses, and a run with no machine, pass unchanged.
 */
#include "app/run_end.h"

#include "platform/machine/machine.h"

namespace app {

int CheckMachineSaved(int code, std::ostream& err) {
    platform::Machine* machine = platform::CurrentMachineOrNull();
    if (!machine || !machine->run().unsavedWrite) return code;
    err << "scrubwell: the machine could not be saved (" << *machine->run().unsavedWrite
        << "): some changes of this run are not kept\n";
    return code == 0 ? 1 : code;
}

} // namespace app
