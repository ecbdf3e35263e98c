// ScheduleDeleteAtReboot: each family's way of removing a file at the next start.
#include "cleanup/platform_probe.h"
#include "cleanup/reboot_removal.h"
#include "platform/kernel/win_files.h"

std::int32_t ScheduleDeleteAtReboot(const char* path) {
    switch (GetPlatformKind()) {
    case PlatformWin9x: {
        // wininit.ini is carried out before long names exist; a file without a short form
        // (it is gone, or its short path does not fit) cannot be named there.
        char shortPath[260] = {};
        const win::DWORD length = win::GetShortPathNameA(path, shortPath, sizeof shortPath);
        if (length == 0 || length >= sizeof shortPath) return 0;
        return AddWininitRename("NUL", shortPath) != 0 ? 1 : 0;
    }
    case PlatformNt:
        // Only a recorded operation may promise the user a restart that removes the file.
        return win::MoveFileExA(path, nullptr, win::MOVEFILE_DELAY_UNTIL_REBOOT) != 0 ? 1 : 0;
    default:
        return 0;
    }
}
