/*
 * Implements the shared syntax helpers of .reg files: trimming of spaces and tabs, detection of a
 * trailing comment, hex parsing with a bound on the digit count, case-insensitive prefix matching
 * and the reading of quoted text.
 */
#include "platform/registry/reg_syntax.h"

#include "platform/registry/code_page.h"

namespace platform::regfile {
namespace {

// Returns -1 for anything that is not a hex digit, in either case.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool OnlyCommentLeft(std::string_view rest) {
    rest = TrimBlanks(rest);
    return rest.empty() || rest.front() == ';';
}

std::optional<std::uint32_t> ParseHex(std::string_view s, std::size_t maxDigits) {
    // Example: ParseHex("1F", 8) is 31. An empty text or one with more than maxDigits digits gives
    // nothing, so 8 digits always fit in 32 bits.
    if (s.empty() || s.size() > maxDigits) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : s) {
        const int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        v = (v << 4) | static_cast<std::uint32_t>(d);
    }
    return v;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && codepage::EqualNoCase(s.substr(0, prefix.size()), prefix);
}

std::optional<std::string> ReadQuoted(std::string_view s, std::size_t& pos) {
    std::string out;
    for (std::size_t i = pos + 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            pos = i + 1;
            return out;
        }
        // Example: "a\"b" gives a"b. A backslash that is the last character of the line is kept as
        // a plain character.
        if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) ++i;
        out.push_back(s[i]);
    }
    return std::nullopt;
}

} // namespace platform::regfile
