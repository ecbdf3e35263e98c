// KillProcessByPath: the way of the platform, and the message when it failed.
#include "cleanup/process_kill.h"

#include "cleanup/platform_probe.h"
#include "cleanup/process_kill_ways.h"
#include "platform/user/win_user.h"

std::int32_t KillProcessByPath(const char* path) {
    std::int32_t result = 0;
    switch (GetPlatformKind()) {
    case PlatformWin9x:
        result = KillByToolhelp(path);
        break;
    case PlatformNt:
        // NT 5.x tells the user nothing, whatever happened.
        if (GetNtGeneration() == 6) return KillByModuleList(path) != 0 ? 1 : 0;
        result = KillByPerformanceData(path);
        break;
    default:
        return 1;
    }
    if (result != 0) return 1;
    win::MessageBoxA(nullptr, "Could not kill process", path, 0);
    return 0;
}
