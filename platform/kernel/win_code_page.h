// Wide text to the single-byte code page (kernel32): the machine's ANSI code page is
// Windows-1252.
#pragma once

#include "platform/win_types.h"

namespace win {

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_OEMCP = 1;
inline constexpr UINT CP_UTF8 = 65001;

// CP_ACP (or 1252) only. cchWideChar -1: up to and including the terminating zero, which is
// then counted. cbMultiByte 0: answers the size needed. Characters outside the code page
// become lpDefaultChar's first byte ('?' without one) and set *lpUsedDefaultChar. Returns
// the bytes written, or 0 with ERROR_INSUFFICIENT_BUFFER or ERROR_INVALID_PARAMETER.
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        PBOOL lpUsedDefaultChar);

} // namespace win
