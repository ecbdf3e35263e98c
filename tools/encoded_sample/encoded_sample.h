// Synthetic uuencoded copies for the encoded-file table: the hosts file of tests and of the
// demo machine that carries the worm copy. A sample begins with "begin", goes on in lines of
// uuencoded text and carries the record's pattern split across two lines, as the body of a real
// copy carries it; the check finds it once line breaks are removed.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "platform/support/result.h"

namespace encsample {

// The clear pattern (patternLength bytes) of record `index` of a table as stored (scrambled).
// Empty when the record lies past the table or declares more than 100 bytes.
std::vector<unsigned char> ClearPattern(std::span<const unsigned char> storedTable, std::size_t index);

// "begin 644 NAME" and then the pattern followed by `fillerLines` lines of uuencoded filler, cut
// into lines of 61 characters (a length character and 60 of data), each ended by CR LF; then
// the closing "`" and "end" lines.
std::string BuildEncodedText(std::span<const unsigned char> pattern, std::size_t fillerLines = 40,
                             const std::string& name = "hosts.exe");

// The sample for the built-in table's first record, checked against that table (in clear)
// before it is handed out.
platform::Result<std::string> BuildBuiltInEncodedSample();

} // namespace encsample
