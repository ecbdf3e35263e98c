/*
 * Case-blind comparisons of byte strings and upper-casing in place: each comparison folds both
 * bytes through Lower, so only ASCII A to Z change, and returns the difference of the first folded
 * pair that differs.
 */
#include "platform/crt/win_strings.h"

namespace win {
namespace {

// The run-time folds to lower case before comparing, so '_' (0x5F) sorts after letters.
int Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

} // namespace

int _strnicmp(const char* a, const char* b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const int x = Lower(static_cast<unsigned char>(a[i]));
        const int y = Lower(static_cast<unsigned char>(b[i]));
        // For example "ABC" against "abd" with count 3 folds to "abc" and "abd" and returns 'c' -
        // 'd', that is -1.
        if (x != y) return x - y;
        // Both strings ended at the same place, so the rest of count is not read.
        if (x == 0) return 0;
    }
    return 0;
}

// With the largest size_t as count, only a shared terminating NUL or a difference ends the loop.
int _stricmp(const char* a, const char* b) { return _strnicmp(a, b, static_cast<std::size_t>(-1)); }

int _memicmp(const void* a, const void* b, std::size_t count) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    for (std::size_t i = 0; i < count; ++i) {
        // Unlike _strnicmp, a NUL byte does not stop the loop: all count bytes are compared.
        if (Lower(x[i]) != Lower(y[i])) return Lower(x[i]) - Lower(y[i]);
    }
    return 0;
}

char* _strupr(char* text) {
    for (char* p = text; *p; ++p) {
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 32);
    }
    return text;
}

} // namespace win
