// The encoded-file check on any FileView: a text file that begins with "begin" (as a uuencoded
// file does) is tested against the encoded-file signature table, looking only at the first and
// the last 4096 bytes of the file with all whitespace removed, so that line breaks and
// indentation do not disturb a pattern.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/encoded_file_signature.h"
#include "engine/file_view.h"

namespace engine {

inline constexpr std::size_t EncodedWindowSize = 4096;
inline constexpr std::size_t EncodedWorkSize = EncodedWindowSize + 1;
inline constexpr int NoEncodedMatch = -1;

// Whitespace for this check: tab, line feed, vertical tab, form feed, carriage return, blank.
inline bool IsEncodedWhitespace(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }

// The check's working storage: reused by every call, overwritten by each.
struct EncodedWindows {
    unsigned char head[EncodedWindowSize] = {}; // first 4096 bytes of the file, stripped
    std::size_t headLength = 0;
    unsigned char tail[EncodedWindowSize] = {}; // last 4096 bytes, stripped
    std::size_t tailLength = 0;
    unsigned char work[EncodedWorkSize] = {};   // cleared before each record
};

// 1 when the file's first five bytes read "begin", compared without regard to case (a 0 byte
// among them ends the text early, and the comparison then fails); else 0.
int IsBeginFile(FileView& file);

// Copies the bytes of `source` that are not whitespace, in order, to `target` (which has room
// for `length` bytes); returns how many it copied.
std::size_t StripWhitespace(const unsigned char* source, unsigned char* target, std::size_t length);

// 1 when `pattern` occurs in `buffer` starting within its first `length` bytes. A candidate
// near the end is compared with the bytes behind it (the zeros behind a window's data); a
// comparison that would run past the end of `buffer` does not match.
int FindPattern(std::span<const unsigned char> buffer, std::size_t length,
                const unsigned char* pattern, std::size_t patternLength);

// Runs `table` (records of 170 bytes, patterns in clear; no terminator: the walk ends where the
// next record would start past the end) against the file. The index of the first record that
// matches, or NoEncodedMatch (also for a file that is not a "begin" file, or a failed read).
int MatchEncodedTable(FileView& file, std::span<const unsigned char> table, EncodedWindows& windows);

} // namespace engine
