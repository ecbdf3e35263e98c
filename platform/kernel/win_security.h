// The program's access token and its privileges (advapi32). The NT family holds the
// privileges the machine lists, each disabled until the program enables it; the 9x family
// has no security, and these calls fail there with ERROR_CALL_NOT_IMPLEMENTED.
#pragma once

#include "platform/win_types.h"

namespace win {

inline constexpr DWORD TOKEN_ASSIGN_PRIMARY = 0x0001;
inline constexpr DWORD TOKEN_DUPLICATE = 0x0002;
inline constexpr DWORD TOKEN_IMPERSONATE = 0x0004;
inline constexpr DWORD TOKEN_QUERY = 0x0008;
inline constexpr DWORD TOKEN_QUERY_SOURCE = 0x0010;
inline constexpr DWORD TOKEN_ADJUST_PRIVILEGES = 0x0020;
inline constexpr DWORD TOKEN_ADJUST_GROUPS = 0x0040;
inline constexpr DWORD TOKEN_ADJUST_DEFAULT = 0x0080;
inline constexpr DWORD TOKEN_ALL_ACCESS = 0x000F01FF;

inline constexpr DWORD SE_PRIVILEGE_ENABLED_BY_DEFAULT = 0x00000001;
inline constexpr DWORD SE_PRIVILEGE_ENABLED = 0x00000002;
inline constexpr DWORD SE_PRIVILEGE_REMOVED = 0x00000004;

inline constexpr char SE_SHUTDOWN_NAME[] = "SeShutdownPrivilege";
inline constexpr char SE_DEBUG_NAME[] = "SeDebugPrivilege";

struct LUID_AND_ATTRIBUTES {
    LUID Luid;
    DWORD Attributes;
};
static_assert(sizeof(LUID_AND_ATTRIBUTES) == 12, "LUID_AND_ATTRIBUTES keeps its Windows layout");

// A count and that many entries; the type declares room for one, as Windows' does.
struct TOKEN_PRIVILEGES {
    DWORD PrivilegeCount;
    LUID_AND_ATTRIBUTES Privileges[1];
};
static_assert(sizeof(TOKEN_PRIVILEGES) == 16, "TOKEN_PRIVILEGES keeps its Windows layout");
using PTOKEN_PRIVILEGES = TOKEN_PRIVILEGES*;
using PHANDLE = HANDLE*;
using PLUID = LUID*;

// Only the program's own process (GetCurrentProcess()) has a token it can open.
BOOL OpenProcessToken(HANDLE ProcessHandle, DWORD DesiredAccess, PHANDLE TokenHandle);
// lpSystemName null or "" (the local system); ERROR_NO_SUCH_PRIVILEGE for an unknown name.
BOOL LookupPrivilegeValueA(LPCSTR lpSystemName, LPCSTR lpName, PLUID lpLuid);
// TRUE when the call was carried out, with GetLastError 0 when every privilege was adjusted
// and ERROR_NOT_ALL_ASSIGNED when the machine does not hold one of them (that one stays as it
// was). Needs TOKEN_ADJUST_PRIVILEGES, and TOKEN_QUERY for the previous state.
BOOL AdjustTokenPrivileges(HANDLE TokenHandle, BOOL DisableAllPrivileges, PTOKEN_PRIVILEGES NewState,
                           DWORD BufferLength, PTOKEN_PRIVILEGES PreviousState, LPDWORD ReturnLength);

} // namespace win
