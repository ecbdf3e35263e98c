// The small pieces of .reg syntax shared by the reader's layers: blanks, comments, hex
// numbers and quoted texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::regfile {

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
std::string_view TrimBlanks(std::string_view s);
// Blanks, then nothing or a ; comment.
bool OnlyCommentLeft(std::string_view rest);
// 1 to `maxDigits` hex digits and nothing else.
std::optional<std::uint32_t> ParseHex(std::string_view s, std::size_t maxDigits);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);
// A quoted name or string starting at `pos` (on the opening quote). The editor escapes only
// the backslash and the quote; a backslash before anything else is kept as written, which is
// what a hand-written path such as "C:\Temp" means. Leaves `pos` after the closing quote;
// nothing when the quote is not closed on the line.
std::optional<std::string> ReadQuoted(std::string_view s, std::size_t& pos);

} // namespace platform::regfile
