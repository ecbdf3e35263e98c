/*
 * Turns the bytes of a .reg file into UTF-8 lines and back. The byte-order mark picks the
 * decoding: UTF-16LE, UTF-8 with every invalid sequence replaced, or the single-byte code page
 * when there is no mark. Lines are then split at CR, LF or CR LF, and the first line must be a
 * header, which sets the edition. EncodeRegText does the reverse for the writer, choosing the
 * encoding from the edition alone.
 */
#include "platform/registry/reg_text.h"

#include "platform/registry/code_page.h"
#include "platform/registry/reg_syntax.h"

#include <algorithm>

namespace platform::regfile {
namespace {

std::string LineError(std::size_t line, std::string_view what) {
    // Line numbers start at 1, matching the messages of the parser.
    return "line " + std::to_string(line) + ": " + std::string(what);
}

// The header line: one of the two texts, then nothing but blanks and perhaps a comment
// (the editor reads "Windows Registry Editor Version 5.00 ;note").
bool ReadHeader(std::string_view line, RegFormat& edition) {
    std::string_view rest;
    // The comparison is case-sensitive and checks the 5.00 header first. "REGEDIT4 ; x" is
    // accepted, but "REGEDIT4x" is refused by the test below.
    if (line.starts_with(kHeader5)) {
        edition = RegFormat::Regedit5;
        rest = line.substr(kHeader5.size());
    } else if (line.starts_with(kHeader4)) {
        edition = RegFormat::Regedit4;
        rest = line.substr(kHeader4.size());
    } else {
        return false;
    }
    while (!rest.empty() && IsBlank(rest.front()))
        rest.remove_prefix(1);
    return rest.empty() || rest.front() == ';';
}

// UTF-8 with every invalid byte replaced, so that names taken from the text are well formed.
std::string CleanUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
        codepage::AppendUtf8(out, codepage::NextUtf8(text, pos));
    return out;
}

} // namespace

Result<RegText> DecodeRegText(std::span<const std::uint8_t> bytes) {
    std::string text;
    bool cutCharacter = false;
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        std::u16string units;
        units.reserve(bytes.size() / 2);
        // Reads whole pairs after the mark. A trailing odd byte is left out here and reported
        // below as a cut character.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
        }
        cutCharacter = bytes.size() % 2 != 0;
        text = codepage::Utf16ToUtf8(units);
    } else if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        return Fail(LineError(1, "big-endian UTF-16 is not a format of the registry editor"));
    } else if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        text = CleanUtf8({reinterpret_cast<const char*>(bytes.data()) + 3, bytes.size() - 3});
    } else {
        // Without a mark the bytes are taken as the single-byte code page.
        text = codepage::AnsiToUtf8({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    }

    RegText result;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF is one break, and a lone CR or LF each end a line. For example "a\r\n\r\nb"
            // gives "a", "" and "b".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            result.lines.push_back(std::move(line));
            line.clear();
        } else if (c == '\0') {
            // NUL refuses the file. The number given is that of the line being read.
            return Fail(LineError(result.lines.size() + 1, "NUL character in the text"));
        } else {
            line.push_back(c);
        }
    }
    // Text after the last break becomes a line marked as unended. A file ending in a break keeps
    // lastLineEnded true.
    if (!line.empty()) {
        result.lines.push_back(std::move(line));
        result.lastLineEnded = false;
    }
    if (cutCharacter) {
        // max keeps the number at least 1 even when no line was read.
        return Fail(LineError(std::max<std::size_t>(result.lines.size(), 1),
                              "the file ends in the middle of a UTF-16 character"));
    }
    // An empty file has no header line and is refused as well.
    if (result.lines.empty() || !ReadHeader(result.lines[0], result.edition)) {
        return Fail(LineError(1, "not a registry file: the first line must be \"" +
                                     std::string(kHeader5) + "\" or \"" + std::string(kHeader4) +
                                     "\""));
    }
    return result;
}

std::string EncodeRegText(std::string_view utf8, RegFormat edition) {
    // REGEDIT4 is written single-byte with no mark. 5.00 is written as FF FE followed by each
    // UTF-16 unit, low byte first.
    if (edition == RegFormat::Regedit4) return codepage::Utf8ToAnsi(utf8);
    const std::u16string units = codepage::Utf8ToUtf16(utf8);
    std::string out;
    out.reserve(2 + units.size() * 2);
    out += "\xFF\xFE";
    for (char16_t u : units) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
    return out;
}

} // namespace platform::regfile
