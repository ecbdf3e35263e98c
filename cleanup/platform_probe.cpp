// GetPlatformKind and GetNtGeneration: one version query each, asked afresh at every call.
#include "cleanup/platform_probe.h"

#include "platform/kernel/win_system.h"

namespace {

// The version, or false when the query fails.
bool QueryVersion(win::OSVERSIONINFOA& info) {
    info = win::OSVERSIONINFOA{};
    info.dwOSVersionInfoSize = sizeof info;
    return win::GetVersionExA(&info) != 0;
}

} // namespace

std::int32_t GetPlatformKind() {
    win::OSVERSIONINFOA info;
    if (!QueryVersion(info)) return PlatformUnknown;
    switch (info.dwPlatformId) {
    case win::VER_PLATFORM_WIN32_WINDOWS: return PlatformWin9x;
    case win::VER_PLATFORM_WIN32_NT: return PlatformNt;
    default: return PlatformOther;
    }
}

std::int32_t GetNtGeneration() {
    win::OSVERSIONINFOA info;
    if (!QueryVersion(info) || info.dwPlatformId != win::VER_PLATFORM_WIN32_NT) return 0;
    if (info.dwMajorVersion <= 4) return 5;
    if (info.dwMajorVersion == 5) return 6;
    return 0;
}
