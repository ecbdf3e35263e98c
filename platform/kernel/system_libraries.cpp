#include "platform/kernel/system_libraries.h"

#include "platform/kernel/family_features.h"
#include "platform/kernel/toolhelp.h"
#include "platform/machine/machine.h"
#include "platform/resources/modules.h"

namespace platform {
namespace {

// Asked at each look-up: the machine may change between two of them (a test builds one
// machine after another), and a library found on one family is missing on another.
bool FamilyHas(bool (*has)(Family)) {
    const Machine* machine = CurrentMachineOrNull();
    return machine && has(machine->profile().family);
}

bool ToolhelpPresent() { return FamilyHas(HasToolhelp); }
bool PsapiPresent() { return FamilyHas(HasPsapi); }

// Through void (*)(), the pointer type that converts to and from every function pointer
// without a warning; the program casts back to the documented signature.
template <typename F> win::FARPROC Proc(F* function) {
    return reinterpret_cast<win::FARPROC>(reinterpret_cast<void (*)()>(function));
}

} // namespace

void RegisterKernelLibraries() {
    static bool done = false;
    if (done) return;
    done = true;
    using resources::RegisterSystemLibrary;
    if (!resources::SystemLibraryRegistered("kernel32.dll")) {
        RegisterSystemLibrary("kernel32.dll",
                              {{"CreateToolhelp32Snapshot", Proc(toolhelp::CreateToolhelp32Snapshot), ToolhelpPresent},
                               {"Process32First", Proc(toolhelp::Process32First), ToolhelpPresent},
                               {"Process32Next", Proc(toolhelp::Process32Next), ToolhelpPresent}});
    }
    if (!resources::SystemLibraryRegistered("psapi.dll")) {
        RegisterSystemLibrary("psapi.dll",
                              {{"EnumProcesses", Proc(psapi::EnumProcesses)},
                               {"GetModuleFileNameExA", Proc(psapi::GetModuleFileNameExA)}},
                              PsapiPresent);
    }
}

} // namespace platform
