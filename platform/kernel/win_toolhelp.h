// The Toolhelp process list of kernel32, and the process-status library psapi.dll. Programs
// look these functions up at run time (LoadLibraryA, GetProcAddress) and call them through
// pointers of these documented signatures:
//   HANDLE CreateToolhelp32Snapshot(DWORD dwFlags, DWORD th32ProcessID)
//   BOOL Process32First(HANDLE hSnapshot, PROCESSENTRY32* lppe)
//   BOOL Process32Next(HANDLE hSnapshot, PROCESSENTRY32* lppe)
//   BOOL EnumProcesses(DWORD* lpidProcess, DWORD cb, DWORD* lpcbNeeded)            (psapi.dll)
//   DWORD GetModuleFileNameExA(HANDLE hProcess, HMODULE hModule, LPSTR lpFilename,
//                              DWORD nSize)                                         (psapi.dll)
// As on Windows, NT 4 has no Toolhelp functions and the 9x family no psapi.dll.
#pragma once

#include "platform/win_types.h"

namespace win {

inline constexpr DWORD TH32CS_SNAPHEAPLIST = 0x00000001;
inline constexpr DWORD TH32CS_SNAPPROCESS = 0x00000002;
inline constexpr DWORD TH32CS_SNAPTHREAD = 0x00000004;
inline constexpr DWORD TH32CS_SNAPMODULE = 0x00000008;
inline constexpr DWORD ERROR_BAD_LENGTH = 24;

// The layout of the program's 32-bit Windows: the heap id is a 32-bit field there.
struct PROCESSENTRY32 {
    DWORD dwSize;
    DWORD cntUsage;
    DWORD th32ProcessID;
    DWORD th32DefaultHeapID;
    DWORD th32ModuleID;
    DWORD cntThreads;
    DWORD th32ParentProcessID;
    LONG pcPriClassBase;
    DWORD dwFlags;
    CHAR szExeFile[MAX_PATH]; // the full path on 9x, the file's name on the NT family
};
static_assert(sizeof(PROCESSENTRY32) == 296, "PROCESSENTRY32 keeps its Windows layout");
using LPPROCESSENTRY32 = PROCESSENTRY32*;

} // namespace win
