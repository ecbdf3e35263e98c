// Comparisons of names without regard to case, as the machine's file names and registry
// names are compared. Only ASCII letters fold: names on the host are bytes, and folding
// bytes above 127 would make two different UTF-8 names equal.
#pragma once

#include <string>
#include <string_view>

namespace platform {

constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

std::string ToUpperAscii(std::string_view text);
std::string ToLowerAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
// Negative, zero or positive, comparing the upper-case forms byte by byte.
int CompareNoCase(std::string_view a, std::string_view b);

// For ordered containers keyed by names.
struct LessNoCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return CompareNoCase(a, b) < 0;
    }
};

// The order of a folder listing: without regard to case, names that differ only in case
// (possible on the host) by their bytes, so that the order never depends on the host.
bool ListingLess(std::string_view a, std::string_view b);

} // namespace platform
