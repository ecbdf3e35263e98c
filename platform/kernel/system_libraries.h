// The system libraries the kernel provides in code: kernel32.dll (its Toolhelp functions)
// and psapi.dll, each found only on the families that have it.
#pragma once

namespace platform {

// Registers both with the module table, once; a library a test registered first is kept.
void RegisterKernelLibraries();

} // namespace platform
