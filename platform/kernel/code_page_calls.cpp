// WideCharToMultiByte into the ANSI code page.
#include <string>

#include "platform/kernel/call_support.h"
#include "platform/kernel/win_code_page.h"
#include "platform/kernel/win_errors.h"
#include "platform/registry/code_page.h"

namespace win {

int WideCharToMultiByte(UINT CodePage, DWORD, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, PBOOL lpUsedDefaultChar) {
    // Only the ANSI code page is accepted. A zero-length input, a length below -1, or a buffer
    // size without a buffer all fail before anything is written.
    if ((CodePage != CP_ACP && CodePage != 1252) || !lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 ||
        cbMultiByte < 0 || (cbMultiByte > 0 && !lpMultiByteStr)) {
        return platform::FailCall(ERROR_INVALID_PARAMETER);
    }
    std::size_t units = 0;
    if (cchWideChar == -1) {
        while (lpWideCharStr[units] != 0) ++units;
        // For "ab" with -1 there are three units, so the result is 3 and the output ends with its
        // zero. An explicit count adds no terminator.
        ++units; // the terminating zero is converted and counted
    } else {
        units = static_cast<std::size_t>(cchWideChar);
    }
    const char fallback = lpDefaultChar ? *lpDefaultChar : platform::codepage::kDefaultChar;
    bool usedDefault = false;
    std::string out;
    for (std::size_t i = 0; i < units; ++i) {
        char32_t c = lpWideCharStr[i];
        // A surrogate pair is one character, and none of the code page's.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && lpWideCharStr[i + 1] >= 0xDC00 &&
            lpWideCharStr[i + 1] <= 0xDFFF) {
            ++i;
            c = 0x10000;
        }
        const auto byte = platform::codepage::ToAnsi(c);
        usedDefault = usedDefault || !byte;
        out += byte ? static_cast<char>(*byte) : fallback;
    }
    // This is set whether or not the copy below succeeds.
    if (lpUsedDefaultChar) *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
    // A size of 0 asks only for the byte count, which is one byte per character.
    if (cbMultiByte == 0) return static_cast<int>(out.size());
    // When the buffer is too small, nothing is copied and the call returns 0.
    if (out.size() > static_cast<std::size_t>(cbMultiByte)) return platform::FailCall(ERROR_INSUFFICIENT_BUFFER);
    out.copy(lpMultiByteStr, out.size());
    return static_cast<int>(out.size());
}

} // namespace win
