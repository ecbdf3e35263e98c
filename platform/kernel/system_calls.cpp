// The profile's calls: version, Windows, system and temporary directories, environment.
#include <cstring>
#include <optional>

#include "platform/kernel/call_support.h"
#include "platform/kernel/win_errors.h"
#include "platform/kernel/win_system.h"

namespace platform {
namespace {

// Looks the name up case-insensitively in the profile's environment, and the first match wins. The
// answered view points into the profile's own string.
std::optional<std::string_view> Variable(const Machine& machine, std::string_view name) {
    for (const auto& [n, value] : machine.profile().environment) {
        if (EqualsNoCase(n, name)) return std::string_view(value);
    }
    return std::nullopt;
}

// "Service Pack 3" -> 3.
win::WORD ServicePackMajor(const std::string& text) {
    // Reads the first run of digits: "Service Pack 6a" gives 6 because strtoul stops at the
    // letter, and text with no digit gives 0.
    const std::size_t digit = text.find_first_of("0123456789");
    if (digit == std::string::npos) return 0;
    return static_cast<win::WORD>(std::strtoul(text.c_str() + digit, nullptr, 10));
}

} // namespace
} // namespace platform

namespace win {

BOOL GetVersionExA(LPOSVERSIONINFOA lpVersionInformation) {
    using namespace platform;
    Machine* machine = CallMachine();
    if (!machine) return FALSE;
    if (!lpVersionInformation) return FailCall(ERROR_INVALID_PARAMETER);
    const Family family = machine->profile().family;
    const DWORD size = lpVersionInformation->dwOSVersionInfoSize;
    // Only the exact size of the extended structure counts as extended. Any size other than the
    // plain or extended one fails just below.
    const bool extended = size == sizeof(OSVERSIONINFOEXA);
    // The extended form came with NT 4 Service Pack 6 and NT 5; 9x refuses it.
    if (size != sizeof(OSVERSIONINFOA) && !(extended && IsNtFamily(family))) {
        return FailCall(ERROR_INSUFFICIENT_BUFFER);
    }
    // This is checked after the size, so an undetermined family given a wrong size reports the
    // buffer error instead.
    if (family == Family::Undetermined) return FailCall(ERROR_CALL_NOT_IMPLEMENTED);
    const OsVersion v = machine->version();
    lpVersionInformation->dwMajorVersion = v.major;
    lpVersionInformation->dwMinorVersion = v.minor;
    lpVersionInformation->dwBuildNumber = v.build;
    lpVersionInformation->dwPlatformId = v.platformId;
    // Clearing the whole field first keeps the copied text terminated, since at most one byte less
    // than the field is copied.
    std::memset(lpVersionInformation->szCSDVersion, 0, sizeof lpVersionInformation->szCSDVersion);
    std::memcpy(lpVersionInformation->szCSDVersion, v.servicePack.data(),
                std::min<std::size_t>(v.servicePack.size(), sizeof lpVersionInformation->szCSDVersion - 1));
    if (extended) {
        // The cast relies on the size check above: the caller declared the size of the extended
        // structure.
        auto* ex = reinterpret_cast<OSVERSIONINFOEXA*>(lpVersionInformation);
        ex->wServicePackMajor = ServicePackMajor(v.servicePack);
        ex->wServicePackMinor = 0;
        ex->wSuiteMask = 0;
        ex->wProductType = 1; // a workstation
        ex->wReserved = 0;
    }
    return TRUE;
}

UINT GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize) {
    platform::Machine* machine = platform::CallMachine();
    return machine ? platform::CopyOut(machine->profile().windowsDir, lpBuffer, uSize) : 0;
}

UINT GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize) {
    platform::Machine* machine = platform::CallMachine();
    return machine ? platform::CopyOut(machine->profile().systemDir, lpBuffer, uSize) : 0;
}

DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer) {
    platform::Machine* machine = platform::CallMachine();
    if (!machine) return 0;
    std::string path = machine->profile().tempDir;
    // Adds the trailing backslash the call answers with: C:\TEMP becomes C:\TEMP\, and an empty
    // directory becomes a lone backslash.
    if (path.empty() || path.back() != '\\') path += '\\';
    return platform::CopyOut(path, lpBuffer, nBufferLength);
}

DWORD ExpandEnvironmentStringsA(LPCSTR lpSrc, LPSTR lpDst, DWORD nSize) {
    using namespace platform;
    Machine* machine = CallMachine();
    if (!machine) return 0;
    const std::string_view src = PathArg(lpSrc);
    std::string out;
    std::size_t pos = 0;
    while (pos < src.size()) {
        const std::size_t open = src.find('%', pos);
        // Without an opening %, the search for a closing one is skipped and close stays npos, so
        // the rest of the text is copied as it stands. A lone % likewise leaves the rest
        // unchanged.
        const std::size_t close = open == std::string_view::npos ? open : src.find('%', open + 1);
        if (close == std::string_view::npos) {
            out += src.substr(pos);
            break;
        }
        out += src.substr(pos, open - pos);
        const auto value = Variable(*machine, src.substr(open + 1, close - open - 1));
        if (value) {
            out += *value;
            pos = close + 1;
        } else {
            // Scanning resumes after the closing %. With A unknown, "%A%B%" keeps "%A%" and copies
            // "B%" unchanged, because that last % has no partner.
            out += src.substr(open, close - open + 1); // an unknown name stays as written
            pos = close + 1;
        }
    }
    // The count includes the terminator and is answered whether or not anything was copied. A null
    // or too small buffer is left untouched.
    const auto needed = static_cast<DWORD>(out.size() + 1);
    if (lpDst && nSize >= needed) std::memcpy(lpDst, out.c_str(), needed);
    return needed;
}

DWORD GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize) {
    using namespace platform;
    Machine* machine = CallMachine();
    if (!machine) return 0;
    // The name is found in the same case-insensitive way as the names ExpandEnvironmentStringsA
    // expands.
    const auto value = Variable(*machine, PathArg(lpName));
    if (!value) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    return CopyOut(*value, lpBuffer, nSize);
}

} // namespace win
