// The text layer of a .reg file: which edition its header names, how its bytes decode
// (byte-order mark: UTF-16LE, UTF-8, or none for single-byte Windows-1252), and its lines.
// Used by the reader and the writer of reg_file.h.
#pragma once

#include "platform/registry/reg_file.h"
#include "platform/support/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::regfile {

inline constexpr std::string_view kHeader4 = "REGEDIT4";
inline constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";

struct RegText {
    RegFormat edition = RegFormat::Regedit5;
    std::vector<std::string> lines; // UTF-8; lines[0] is the header, line n is lines[n - 1]
    bool lastLineEnded = true;      // false: the file's last line has no line break after it
};

// Refuses a file without one of the two headers on its first line (a comment may follow it),
// a byte-order mark the editor does not read, a cut UTF-16 character and NUL characters.
Result<RegText> DecodeRegText(std::span<const std::uint8_t> bytes);

// UTF-8 text to the file's bytes: single-byte for REGEDIT4, UTF-16LE with a mark for 5.00.
std::string EncodeRegText(std::string_view utf8, RegFormat edition);

} // namespace platform::regfile
