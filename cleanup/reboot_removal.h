// Removal at the next start of Windows, and the restart itself.
#pragma once

#include <cstdint>

// 1 when the removal of the file at the next start has been arranged, else 0.
std::int32_t ScheduleDeleteAtReboot(const char* path);
// Writes name=path into the [rename] section of wininit.ini in the Windows directory.
std::int32_t AddWininitRename(const char* name, const char* path);
// Restarts the computer (after enabling the shutdown privilege on the NT family).
std::int32_t RestartWindows();
