// The running program as a process of its machine. Start-up puts it in the table; however the
// program then ends (main returns, exit, ExitProcess, TerminateProcess on itself), its process
// leaves the table and the end of Windows it asked for with ExitWindowsEx is carried out: a
// restart boots the machine, a shutdown stops every process. main() needs to know nothing.
#pragma once

#include <functional>
#include <string>

#include "platform/win_types.h"

namespace platform {

// Puts the program's process (image: its executable's Windows path, which need not exist) in
// the current machine's table, replacing one a crashed run left there, and answers its id.
// The first call arranges that FinishProgram runs when the host process exits.
win::DWORD BeginProgramProcess(const std::string& image);
// The program's process id on the current machine; 0 while it has none.
win::DWORD ProgramProcessId();

// The program has ended: its process leaves the table, then a requested restart, shutdown or
// logoff is carried out. Doing it twice does nothing more.
void FinishProgram();

// exit, ExitProcess and the program's own termination end here: FinishProgram, then the
// handler (tests install one that throws, to stay alive), then the host process exits.
using ProgramExitHandler = std::function<void(int exitCode)>;
void SetProgramExitHandler(ProgramExitHandler handler);
[[noreturn]] void EndProgram(int exitCode);

} // namespace platform
