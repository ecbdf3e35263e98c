// The registry's text conversions. The machine keeps names in UTF-8 and string data in the
// form the single-byte ("A") calls see; those calls speak Windows-1252, the ANSI code page of
// a Western Windows installation, and a "Version 5.00" file speaks UTF-16LE.
//
// Characters outside the code page become '?' on their way to the A calls, as
// WideCharToMultiByte does with its default character. Names stay exact in UTF-8 (so two
// Japanese key names never collapse into one "???"), and string data read from a Unicode
// source keeps its UTF-16 bytes beside the A form (RegValue::unicodeData).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::codepage {

inline constexpr char kDefaultChar = '?';

// Windows-1252. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// stand for the control characters of the same number, so that every byte survives a trip
// through Unicode and back.
char32_t FromAnsi(std::uint8_t byte);
std::optional<std::uint8_t> ToAnsi(char32_t c);

// UTF-8, generalised: a lone surrogate from a UTF-16 name is kept as its three-byte form, so
// that a name read from a Unicode file is written back unchanged. Invalid input decodes to
// U+FFFD one byte at a time; decoding never reads past the end.
void AppendUtf8(std::string& out, char32_t c);
char32_t NextUtf8(std::string_view text, std::size_t& pos);

// Characters as Windows counts them in a name: UTF-16 code units.
std::size_t Utf16Length(std::string_view utf8);

std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Registry data: UTF-16LE bytes to ANSI bytes and back, one code unit per byte (a surrogate
// pair gives one '?'). A trailing odd byte has no character and is dropped.
std::vector<std::uint8_t> Utf16BytesToAnsi(std::span<const std::uint8_t> utf16);
std::vector<std::uint8_t> AnsiToUtf16Bytes(std::span<const std::uint8_t> ansi);

// Names are compared as Windows compares registry names: both upper-cased character by
// character (ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic and the full-width Latin letters).
char32_t UpperCase(char32_t c);
// <0, 0, >0 in the order of the upper-cased characters.
int CompareNoCase(std::string_view a, std::string_view b);
inline bool EqualNoCase(std::string_view a, std::string_view b) {
    return CompareNoCase(a, b) == 0;
}

} // namespace platform::codepage
