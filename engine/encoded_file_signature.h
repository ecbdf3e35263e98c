// One record of the encoded-file signature table: a packed 170-byte record for text files that
// begin with "begin" (uuencoded copies of a worm). Like the entry-point records, the layout is
// pinned by a packed structure with the format's field names and every field is read
// little-endian at its offset; nothing is cast onto the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/le_bytes.h"

#pragma pack(push, 1)
struct EncodedFileSignatureLayout {
    char name[25];                // NUL-terminated threat name
    std::int32_t declaredSize;    // compared by sizeKind 16 and 17
    std::int16_t position;        // fixed-position kind: where the pattern stands in the window
    std::uint16_t patternLength;  // bytes compared (and unscrambled), at most 100
    std::int16_t window;          // 0: head window, 1: tail window
    unsigned char pattern[100];   // stored with every byte XOR 0x55
    std::int16_t matchKind;       // 1: anywhere in the window; else at `position`
    std::int16_t reserved137;     // not read
    std::int16_t sizeKind;        // 16: equal size; 17: within 4096 bytes; else no condition
    std::int16_t reserved141;     // not read by any decision
    unsigned char reserved143[27];
};
#pragma pack(pop)

static_assert(sizeof(EncodedFileSignatureLayout) == 170);
static_assert(offsetof(EncodedFileSignatureLayout, declaredSize) == 25);
static_assert(offsetof(EncodedFileSignatureLayout, position) == 29);
static_assert(offsetof(EncodedFileSignatureLayout, patternLength) == 31);
static_assert(offsetof(EncodedFileSignatureLayout, window) == 33);
static_assert(offsetof(EncodedFileSignatureLayout, pattern) == 35);
static_assert(offsetof(EncodedFileSignatureLayout, matchKind) == 135);
static_assert(offsetof(EncodedFileSignatureLayout, sizeKind) == 139);
static_assert(offsetof(EncodedFileSignatureLayout, reserved143) == 143);

inline constexpr std::size_t EncodedFileSignatureSize = sizeof(EncodedFileSignatureLayout);
inline constexpr std::size_t EncodedPatternCapacity = sizeof(EncodedFileSignatureLayout::pattern);
inline constexpr std::size_t EncodedNameSize = sizeof(EncodedFileSignatureLayout::name);
inline constexpr unsigned char EncodedPatternKey = 0x55;

inline constexpr std::int16_t EncodedHeadWindow = 0;
inline constexpr std::int16_t EncodedTailWindow = 1;
inline constexpr std::int16_t EncodedMatchAnywhere = 1;
inline constexpr std::int16_t EncodedSizeEqual = 16;
inline constexpr std::int16_t EncodedSizeNear = 17;
inline constexpr std::int32_t EncodedSizeTolerance = 4096;

// A view of one record inside a table; the bytes must outlive it.
class EncodedFileSignature {
  public:
    explicit EncodedFileSignature(const unsigned char* record) : bytes_(record) {}

    // The name up to its terminator (at most 24 characters: the 25th byte is read as 0).
    std::string_view name() const {
        const char* text = reinterpret_cast<const char*>(bytes_);
        return std::string_view(text, strnlen(text, EncodedNameSize - 1));
    }
    std::int32_t declaredSize() const { return engine::LoadI32(At(offsetof(EncodedFileSignatureLayout, declaredSize))); }
    std::int16_t position() const { return I16(offsetof(EncodedFileSignatureLayout, position)); }
    std::uint16_t patternLength() const {
        return engine::LoadU16(At(offsetof(EncodedFileSignatureLayout, patternLength)));
    }
    std::int16_t window() const { return I16(offsetof(EncodedFileSignatureLayout, window)); }
    std::int16_t matchKind() const { return I16(offsetof(EncodedFileSignatureLayout, matchKind)); }
    std::int16_t sizeKind() const { return I16(offsetof(EncodedFileSignatureLayout, sizeKind)); }
    // The pattern as it stands in the table now (scrambled until the table is unscrambled).
    const unsigned char* pattern() const { return At(offsetof(EncodedFileSignatureLayout, pattern)); }

  private:
    const unsigned char* At(std::size_t offset) const { return bytes_ + offset; }
    std::int16_t I16(std::size_t offset) const {
        return static_cast<std::int16_t>(engine::LoadU16(At(offset)));
    }
    const unsigned char* bytes_;
};

// The values of one record, for writing tables (the build step, tests, tools). The pattern is
// given in clear and stored scrambled.
struct EncodedFileSignatureFields {
    std::string_view name;
    std::int32_t declaredSize = 0;
    std::int16_t position = 0;
    std::uint16_t patternLength = 0;
    std::int16_t window = EncodedHeadWindow;
    std::int16_t matchKind = EncodedMatchAnywhere;
    std::int16_t reserved137 = 0;
    std::int16_t sizeKind = 0;
    std::int16_t reserved141 = 0;
    unsigned char clearPattern[EncodedPatternCapacity] = {};
};

// Writes the 170 bytes of a record, every pattern byte XOR 0x55. False (and nothing written)
// when the name does not fit (24 characters at most, no NUL inside) or patternLength is above
// the pattern's 100 bytes.
inline bool EncodeEncodedFileSignature(const EncodedFileSignatureFields& f, unsigned char* out) {
    if (f.name.size() >= EncodedNameSize || f.name.find('\0') != std::string_view::npos ||
        f.patternLength > EncodedPatternCapacity) {
        return false;
    }
    const auto store16 = [out](std::size_t at, std::int16_t v) {
        engine::StoreU16(out + at, static_cast<std::uint16_t>(v));
    };
    std::memset(out, 0, EncodedFileSignatureSize);
    std::memcpy(out, f.name.data(), f.name.size());
    engine::StoreI32(out + offsetof(EncodedFileSignatureLayout, declaredSize), f.declaredSize);
    store16(offsetof(EncodedFileSignatureLayout, position), f.position);
    engine::StoreU16(out + offsetof(EncodedFileSignatureLayout, patternLength), f.patternLength);
    store16(offsetof(EncodedFileSignatureLayout, window), f.window);
    for (std::size_t i = 0; i < EncodedPatternCapacity; ++i) {
        out[offsetof(EncodedFileSignatureLayout, pattern) + i] =
            static_cast<unsigned char>(f.clearPattern[i] ^ EncodedPatternKey);
    }
    store16(offsetof(EncodedFileSignatureLayout, matchKind), f.matchKind);
    store16(offsetof(EncodedFileSignatureLayout, reserved137), f.reserved137);
    store16(offsetof(EncodedFileSignatureLayout, sizeKind), f.sizeKind);
    store16(offsetof(EncodedFileSignatureLayout, reserved141), f.reserved141);
    return true;
}

// XORs the first patternLength bytes (at most 100) of the record's pattern with 0x55, in place:
// scrambled to clear, or back.
inline void ToggleEncodedPattern(unsigned char* record) {
    const EncodedFileSignature view(record);
    const std::size_t n = view.patternLength() < EncodedPatternCapacity ? view.patternLength()
                                                                        : EncodedPatternCapacity;
    unsigned char* pattern = record + offsetof(EncodedFileSignatureLayout, pattern);
    for (std::size_t i = 0; i < n; ++i) pattern[i] ^= EncodedPatternKey;
}
