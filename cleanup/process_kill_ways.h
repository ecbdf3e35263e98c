// The three ways of KillProcessByPath, one per family of Windows; only it calls them. Each
// takes the full path of the executable and returns non-zero when the caller may delete again.
#pragma once

#include <cstdint>

// Windows 9x: the Toolhelp snapshot; ends the first process of the file, with the pauses
// that version of the cleanup always made (100 ms around each entry read, 50 ms before and
// 500 ms after the termination).
std::int32_t KillByToolhelp(const char* path);
// NT 4 and NT 6 or later: the performance data's process instances; ends every process whose
// instance name is the file's name without extension, 500 ms after each match.
std::int32_t KillByPerformanceData(const char* path);
// NT 5.x: psapi's process list; ends every process whose executable is the file (compared
// without regard to case). 1 unless psapi or its process list is missing.
std::int32_t KillByModuleList(const char* path);
