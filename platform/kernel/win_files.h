// Files and folders of the current machine through their Windows calls. Paths are full
// Windows paths ("C:\dir\file"); each component is matched exactly first and without regard
// to case only when that fails, then as a short (8.3) name. Failures return what Windows
// returns and leave the reason in GetLastError.
#pragma once

#include "platform/win_types.h"

namespace win {

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
inline constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
inline constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x00000100;
inline constexpr DWORD FILE_ATTRIBUTE_OFFLINE = 0x00001000;
inline constexpr DWORD FILE_ATTRIBUTE_NOT_CONTENT_INDEXED = 0x00002000;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

inline constexpr UINT DRIVE_UNKNOWN = 0;
inline constexpr UINT DRIVE_NO_ROOT_DIR = 1;
inline constexpr UINT DRIVE_REMOVABLE = 2;
inline constexpr UINT DRIVE_FIXED = 3;
inline constexpr UINT DRIVE_REMOTE = 4;
inline constexpr UINT DRIVE_CDROM = 5;
inline constexpr UINT DRIVE_RAMDISK = 6;

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;
inline constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x00000002;
inline constexpr DWORD MOVEFILE_DELAY_UNTIL_REBOOT = 0x00000004;

inline constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
static_assert(sizeof(WIN32_FIND_DATAA) == 320, "WIN32_FIND_DATAA keeps its Windows layout");
using LPWIN32_FIND_DATAA = WIN32_FIND_DATAA*;

// Searches a folder. The last component of the pattern may hold the wildcards * and ?,
// matched as Windows matches them ("*.*" also matches names without a dot). Entries come
// in a stable order (without regard to case); every folder but a drive root also yields
// "." and "..". The search sees the folder as it was at FindFirstFileA.
HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData);
BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData);
BOOL FindClose(HANDLE hFindFile);

DWORD GetFileAttributesA(LPCSTR lpFileName);
BOOL SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes);
// A read-only file, a file that a process holds (exclusively, or as its running image or a
// loaded module) and a file the program itself has open cannot be deleted.
BOOL DeleteFileA(LPCSTR lpFileName);
BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName);
// MoveFileA with options. MOVEFILE_DELAY_UNTIL_REBOOT (NT family only; the 9x family answers
// ERROR_CALL_NOT_IMPLEMENTED) records the move, or with no new name the deletion, for the next
// start of Windows, for an existing file; MOVEFILE_REPLACE_EXISTING lets it replace a file.
BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags);
BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists);
BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
// lpRootPathName "C:\" (or "C:"); null means the drive of the Windows directory.
UINT GetDriveTypeA(LPCSTR lpRootPathName);
// The 8.3 form of an existing path, e.g. "C:\PROGRA~1\COMMON~1\x.exe". Components that are
// already valid short names are kept as written.
DWORD GetShortPathNameA(LPCSTR lpszLongPath, LPSTR lpszShortPath, DWORD cchBuffer);

} // namespace win
