// Modules and their resources (kernel32's side): LoadLibraryA, FreeLibrary, GetProcAddress,
// GetModuleHandleA, FindResourceA, LoadResource, LockResource, SizeofResource.
#pragma once

#include "platform/win_types.h"

namespace win {

// A distinct type keeps HRSRC apart from other handle types; resource lookups return a derived
// object whose first part is this.
struct HRSRC__ {
    int unused;
};
using HRSRC = HRSRC__*;

// These are numbers carried in pointer values, so lookups treat them as resource numbers, not
// strings.
inline const LPCSTR RT_CURSOR = MAKEINTRESOURCEA(1);
inline const LPCSTR RT_BITMAP = MAKEINTRESOURCEA(2);
inline const LPCSTR RT_ICON = MAKEINTRESOURCEA(3);
inline const LPCSTR RT_MENU = MAKEINTRESOURCEA(4);
inline const LPCSTR RT_DIALOG = MAKEINTRESOURCEA(5);
inline const LPCSTR RT_STRING = MAKEINTRESOURCEA(6);
inline const LPCSTR RT_RCDATA = MAKEINTRESOURCEA(10);
inline const LPCSTR RT_GROUP_CURSOR = MAKEINTRESOURCEA(12);
inline const LPCSTR RT_GROUP_ICON = MAKEINTRESOURCEA(14);

HMODULE LoadLibraryA(LPCSTR fileName);
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
HMODULE GetModuleHandleA(LPCSTR moduleName);

// Takes the name before the type, the reverse of FindResourceData's order.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL data);

} // namespace win
