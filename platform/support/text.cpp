/*
 * Implements the ASCII-only case folding of text.h. The copying helpers fold with AsciiUpper or
 * AsciiLower. EqualsNoCase and StartsWithNoCase compare lengths before calling CompareNoCase.
 * ListingLess orders by CompareNoCase and breaks ties by raw bytes.
 */
#include "platform/support/text.h"

#include <algorithm>

namespace platform {

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), AsciiUpper);
    return out;
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), AsciiLower);
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// Both sides fold to upper case, so '_' (above 'Z') sorts after every letter: "ab" comes before
// "a_". When one name is a prefix of the other, the shorter comes first: "ab" before "ABC".
int CompareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(AsciiUpper(a[i]));
        const auto cb = static_cast<unsigned char>(AsciiUpper(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool ListingLess(std::string_view a, std::string_view b) {
    const int folded = CompareNoCase(a, b);
    if (folded != 0) return folded < 0;
    // Only names equal apart from case get here. The byte order puts "ABC" before "abc", because
    // 'A' is below 'a'.
    return a < b;
}

} // namespace platform
