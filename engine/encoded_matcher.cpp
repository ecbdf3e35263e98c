#include "engine/encoded_matcher.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Seeks to `offset` and reads exactly `count` bytes.
bool ReadExactly(FileView& file, std::int32_t offset, unsigned char* buffer, std::size_t count) {
    return file.Seek(offset) != -1 &&
           file.Read(buffer, static_cast<std::uint32_t>(count)) == static_cast<std::int32_t>(count);
}

// Fills the head and tail windows; false after a failed seek or a short read. `searchLength`
// becomes the length searched by the anywhere kind: the file's length below 4096, else 4096.
bool FillWindows(FileView& file, std::int32_t length, EncodedWindows& w, std::size_t& searchLength) {
    unsigned char raw[EncodedWindowSize];
    if (length < static_cast<std::int32_t>(EncodedWindowSize)) {
        const auto n = static_cast<std::size_t>(length);
        if (!ReadExactly(file, 0, raw, n)) return false;
        w.headLength = StripWhitespace(raw, w.head, n);
        std::memcpy(w.tail, w.head, w.headLength);
        w.tailLength = w.headLength;
        searchLength = n;
        return true;
    }
    if (!ReadExactly(file, 0, raw, EncodedWindowSize)) return false;
    w.headLength = StripWhitespace(raw, w.head, EncodedWindowSize);
    if (!ReadExactly(file, length - static_cast<std::int32_t>(EncodedWindowSize), raw,
                     EncodedWindowSize)) {
        return false;
    }
    w.tailLength = StripWhitespace(raw, w.tail, EncodedWindowSize);
    searchLength = EncodedWindowSize;
    return true;
}

// The size condition of a record. No part of the system supplies the size that kinds 16 and 17
// compare with, so it is taken to be the examined file's length: the one size a record can
// sensibly declare.
bool SizeConditionHolds(const EncodedFileSignature& record, std::int32_t fileLength) {
    const std::int64_t declared = record.declaredSize();
    switch (record.sizeKind()) {
    case EncodedSizeEqual:
        return declared == fileLength;
    case EncodedSizeNear:
        return declared >= std::int64_t{fileLength} - EncodedSizeTolerance &&
               declared <= std::int64_t{fileLength} + EncodedSizeTolerance;
    default:
        return true;
    }
}

// The fixed-position kind: up to 100 bytes of the window's data from `start` into the cleared
// working buffer. Bounded by the window's data, so that neither bytes outside the window nor
// the stale bytes a longer earlier file left behind its data take part; what is not copied
// stays 0.
void CopyAtPosition(const unsigned char* data, std::size_t dataLength, std::int64_t start,
                    unsigned char* work) {
    if (start < 0 || start >= static_cast<std::int64_t>(dataLength)) return;
    const auto from = static_cast<std::size_t>(start);
    std::memcpy(work, data + from, std::min(EncodedPatternCapacity, dataLength - from));
}

} // namespace

int IsBeginFile(FileView& file) {
    if (file.Length() == -1 || file.Seek(0) == -1) return 0;
    unsigned char first[5];
    if (file.Read(first, sizeof first) != static_cast<std::int32_t>(sizeof first)) return 0;
    static constexpr char begin[] = "begin";
    for (std::size_t i = 0; i < sizeof first; ++i) {
        const unsigned char c = first[i];
        const unsigned char lower = (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
        if (lower != static_cast<unsigned char>(begin[i])) return 0; // also ends at a 0 byte
    }
    return 1;
}

std::size_t StripWhitespace(const unsigned char* source, unsigned char* target, std::size_t length) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (!IsEncodedWhitespace(source[i])) target[kept++] = source[i];
    }
    return kept;
}

int FindPattern(std::span<const unsigned char> buffer, std::size_t length,
                const unsigned char* pattern, std::size_t patternLength) {
    if (patternLength == 0) return 0;
    length = std::min(length, buffer.size());
    std::size_t position = 0;
    while (position < length) {
        const void* hit = std::memchr(buffer.data() + position, pattern[0], length - position);
        if (!hit) return 0;
        const auto candidate =
            static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - buffer.data());
        if (patternLength <= buffer.size() - candidate &&
            std::memcmp(buffer.data() + candidate, pattern, patternLength) == 0) {
            return 1;
        }
        position = candidate + 1;
    }
    return 0;
}

int MatchEncodedTable(FileView& file, std::span<const unsigned char> table, EncodedWindows& w) {
    if (!IsBeginFile(file)) return NoEncodedMatch;
    const std::int32_t length = file.Length();
    std::size_t searchLength = 0;
    if (length < 0 || !FillWindows(file, length, w, searchLength)) return NoEncodedMatch;

    int index = 0;
    for (std::size_t at = 0; EncodedFileSignatureSize <= table.size() - at;
         at += EncodedFileSignatureSize, ++index) {
        const EncodedFileSignature record(table.data() + at);
        const std::size_t n = record.patternLength();
        // A length above the pattern's 100 bytes would compare the fields behind it: such a
        // record is never a candidate.
        if (n == 0 || n > EncodedPatternCapacity || static_cast<std::size_t>(length) < n) continue;
        if (!SizeConditionHolds(record, length)) continue;
        const unsigned char* data;
        std::size_t dataLength;
        if (record.window() == EncodedHeadWindow) {
            data = w.head;
            dataLength = w.headLength;
        } else if (record.window() == EncodedTailWindow) {
            data = w.tail;
            dataLength = w.tailLength;
        } else {
            continue; // no such window: the record is never a candidate
        }
        std::memset(w.work, 0, sizeof w.work);
        if (record.matchKind() == EncodedMatchAnywhere) {
            std::memcpy(w.work, data, dataLength);
            if (FindPattern(w.work, searchLength, record.pattern(), n)) return index;
        } else {
            const std::int64_t start = record.window() == EncodedHeadWindow
                                           ? std::int64_t{record.position()}
                                           : static_cast<std::int64_t>(dataLength) - record.position();
            CopyAtPosition(data, dataLength, start, w.work);
            if (std::memcmp(w.work, record.pattern(), n) == 0) return index;
        }
    }
    return NoEncodedMatch;
}

} // namespace engine
