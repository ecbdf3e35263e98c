/*
 * Builds a synthetic uuencoded text that carries the first pattern of the built-in encoded-file
 * table, then checks it against that table. ClearPattern unscrambles one record's pattern by XOR
 * with EncodedPatternKey. BuildEncodedText puts the pattern first and pads it with repeatable
 * filler lines of 61 characters. BuildBuiltInEncodedSample joins these steps and runs
 * MatchEncodedTable on an in-memory view against a copy of the table put in clear by
 * ToggleEncodedPattern, and it fails unless the match returns zero.
 */
#include "tools/encoded_sample/encoded_sample.h"

#include <memory>
#include <vector>

#include "engine/encoded_file_table.h"
#include "engine/encoded_matcher.h"
#include "engine/memory_file_view.h"

namespace encsample {
namespace {

constexpr std::size_t LineLength = 61; // "M" and 60 characters: 45 bytes a line

// Uuencoding maps a 6-bit value to ' ' + value, but writes zero as a backquote instead of a space.
// For 45 this gives 'M', the length character.
char UuChar(unsigned value) { return value == 0 ? '`' : static_cast<char>(' ' + value); }

// One full uuencoded line of 45 bytes, starting at `seed`.
std::string FillerLine(unsigned seed) {
    std::string line(1, UuChar(45));
    for (unsigned i = 0; i < 45; i += 3) {
        unsigned bytes[3];
        // The bytes follow a fixed linear rule of their position, so the same seed always gives
        // the same line.
        for (unsigned k = 0; k < 3; ++k) bytes[k] = ((seed + i + k) * 73u + 29u) & 0xFF;
        const unsigned group = (bytes[0] << 16) | (bytes[1] << 8) | bytes[2];
        // Each 3-byte group yields four 6-bit characters, so 45 bytes fill the 60 characters after
        // the length character.
        for (int shift = 18; shift >= 0; shift -= 6) line += UuChar((group >> shift) & 63);
    }
    return line;
}

} // namespace

std::vector<unsigned char> ClearPattern(std::span<const unsigned char> storedTable, std::size_t index) {
    const std::size_t at = index * EncodedFileSignatureSize;
    // Checks both that the record starts inside the table and that a whole record fits after that
    // start.
    if (at >= storedTable.size() || storedTable.size() - at < EncodedFileSignatureSize) return {};
    const EncodedFileSignature record(storedTable.data() + at);
    if (record.patternLength() > EncodedPatternCapacity) return {};
    std::vector<unsigned char> pattern(record.pattern(), record.pattern() + record.patternLength());
    for (unsigned char& c : pattern) c ^= EncodedPatternKey;
    return pattern;
}

std::string BuildEncodedText(std::span<const unsigned char> pattern, std::size_t fillerLines,
                             const std::string& name) {
    std::string body(pattern.begin(), pattern.end());
    // The filler takes up where the pattern left its last line, as the encoded bytes would.
    const std::size_t lineUsed = body.size() % LineLength;
    // For example, a 70-byte pattern fills 9 characters of its second line, so characters 9 to 60
    // of a filler line complete that line at 61.
    if (lineUsed != 0) body += FillerLine(0).substr(lineUsed);
    // The seeds are 45, 90 and so on, so each filler line differs from the others.
    for (std::size_t i = 0; i < fillerLines; ++i) body += FillerLine(static_cast<unsigned>(45 * (i + 1)));

    std::string text = "begin 644 " + name + "\r\n";
    for (std::size_t at = 0; at < body.size(); at += LineLength) {
        text += body.substr(at, LineLength);
        text += "\r\n";
    }
    // The backquote line is the zero-length line that ends the data.
    text += "`\r\nend\r\n";
    return text;
}

platform::Result<std::string> BuildBuiltInEncodedSample() {
    const std::span<const unsigned char> stored(EncodedFileSignatureStored, EncodedFileSignatureTableSize);
    const std::vector<unsigned char> pattern = ClearPattern(stored, 0);
    if (pattern.empty()) return platform::Fail("the encoded-file table has no usable first record");
    std::string text = BuildEncodedText(pattern);

    std::vector<unsigned char> clearTable(stored.begin(), stored.end());
    ToggleEncodedPattern(clearTable.data());
    const std::vector<unsigned char> bytes(text.begin(), text.end());
    engine::MemoryFileView file(bytes);
    auto windows = std::make_unique<engine::EncodedWindows>();
    if (engine::MatchEncodedTable(file, clearTable, *windows) != 0) {
        return platform::Fail("the sample does not match the encoded-file record");
    }
    return text;
}

} // namespace encsample
