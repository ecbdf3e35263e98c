// The modules of the running program: the program itself, system libraries that the platform
// provides in code (their exported functions registered by the room that implements them),
// and PE files of the machine loaded for their resources.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/resources/pe_resources.h"
#include "platform/win_types.h"

namespace platform::resources {

// A library that exists in code, such as "kernel32.dll" or "psapi.dll": LoadLibraryA of its
// name (any case, with or without ".dll") gives a module whose GetProcAddress answers from
// `exports`. `present` (of the library or of one export), when given, is asked at every
// LoadLibraryA and GetProcAddress: what the current machine's Windows lacks is not found.
struct SystemExport {
    const char* name;
    win::FARPROC proc;
    bool (*present)() = nullptr;
};
void RegisterSystemLibrary(const char* name, std::vector<SystemExport> exports,
                           bool (*present)() = nullptr);
bool SystemLibraryRegistered(const char* name);

// The program's own module handle (what GetModuleHandleA(NULL) answers).
win::HMODULE ProgramModule();

// Resources of a PE module loaded from the machine; null for other modules.
const std::vector<PeResource>* PeModuleResources(win::HMODULE module);
const std::vector<std::uint8_t>* PeModuleImage(win::HMODULE module);

} // namespace platform::resources
