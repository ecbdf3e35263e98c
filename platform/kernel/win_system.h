// The machine's profile through its Windows calls: version, directories, environment.
#pragma once

#include "platform/win_types.h"

namespace win {

inline constexpr DWORD VER_PLATFORM_WIN32s = 0;
inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
static_assert(sizeof(OSVERSIONINFOA) == 148, "OSVERSIONINFOA keeps its Windows layout");
using LPOSVERSIONINFOA = OSVERSIONINFOA*;

struct OSVERSIONINFOEXA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
};
static_assert(sizeof(OSVERSIONINFOEXA) == 156, "OSVERSIONINFOEXA keeps its Windows layout");

// dwOSVersionInfoSize must be 148 (or 156 for the extended form, NT 5 and later). Fails on
// a machine whose version cannot be determined.
BOOL GetVersionExA(LPOSVERSIONINFOA lpVersionInformation);

// Directory texts have no trailing backslash, except GetTempPathA's, which has one. Each
// returns the length copied (without the terminating zero), or, when the buffer is too
// small, the size needed including the terminating zero, leaving the buffer untouched.
UINT GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize);
UINT GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize);
DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer);

// Replaces each %NAME% of a defined variable (names without regard to case); unknown
// names stay as written. Returns the size needed including the terminating zero; the
// result is written only when it fits.
DWORD ExpandEnvironmentStringsA(LPCSTR lpSrc, LPSTR lpDst, DWORD nSize);
// Length copied without the terminating zero; the size needed when the buffer is too
// small; 0 and ERROR_ENVVAR_NOT_FOUND when the variable is not defined.
DWORD GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize);
inline constexpr DWORD ERROR_ENVVAR_NOT_FOUND = 203;

} // namespace win
