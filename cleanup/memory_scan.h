// The memory pass: before the drives are walked, the executable file of every running process
// goes through the file checks (the walker in memory mode). A process whose file is a trojan
// file is terminated and its file walked again with the action pending, which reports
// "System Memory ..." and removes the file. On the NT family a process that resists
// termination is treated as the service of the same name: the service is stopped and its
// registry keys deleted.
#pragma once

#include <cstdint>

// Set by the NT pass when a trojan process could be neither terminated nor stopped as a
// service; never cleared.
extern std::int32_t memoryRestartNeeded;

// How long StopService waits for a service that answers STOP_PENDING: this many status
// queries, one second apart. Windows itself gives a service 20 seconds to stop before it
// stops waiting at shutdown; a hung service is not waited for longer than that.
inline constexpr int StopPendingQueries = 20;
inline constexpr std::uint32_t StopPendingPauseMs = 1000;

// The pass as the scan run calls it: the 9x pass or the NT pass by platform, with
// scanState.memoryMode true while it runs. When the NT pass found a trojan process that
// survived (memoryRestartNeeded), the user is asked to restart (OK restarts) and the program
// ends with exit code 0 either way: the drive walk does not take place.
void ScanMemory();

// The passes: 1 when a trojan process was found that survived everything the pass tried
// (the NT pass only: termination, then the service); 0 otherwise.
std::int32_t ScanMemory9x();
std::int32_t ScanMemoryNt();

// Stops the service `name`; 1 when it has reached the stopped state, else 0.
std::int32_t StopService(const char* name);
