// One record of the entry-point signature table: a packed 108-byte record, read in place.
// The layout is pinned by a packed structure with the format's field names; the accessors read
// each field little-endian at the structure's offsets, so a table can be any byte array (the
// built-in one, or a small one a test builds) and nothing is cast onto it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/le_bytes.h"

#pragma pack(push, 1)
struct EntryPointSignatureLayout {
    char name[50];                   // NUL-terminated, zero-filled; name[0] == 0 ends the table
    std::int32_t probe1Offset;       // from the entry point, in the loaded image; may be negative
    unsigned char probe1Pattern[21]; // 20 bytes compared, then a 0 byte never read
    std::int32_t probe2Offset;
    unsigned char probe2Pattern[21];
    std::int32_t fileSize;
    std::int32_t sizeMode;
};
#pragma pack(pop)

static_assert(sizeof(EntryPointSignatureLayout) == 108);
static_assert(offsetof(EntryPointSignatureLayout, probe1Offset) == 50);
static_assert(offsetof(EntryPointSignatureLayout, probe1Pattern) == 54);
static_assert(offsetof(EntryPointSignatureLayout, probe2Offset) == 75);
static_assert(offsetof(EntryPointSignatureLayout, probe2Pattern) == 79);
static_assert(offsetof(EntryPointSignatureLayout, fileSize) == 100);
static_assert(offsetof(EntryPointSignatureLayout, sizeMode) == 104);

inline constexpr std::size_t EntryPointSignatureSize = sizeof(EntryPointSignatureLayout);
inline constexpr std::size_t SignaturePatternLength = 20;
inline constexpr std::size_t SignatureNameSize = sizeof(EntryPointSignatureLayout::name);

// How a record's fileSize is held against the examined file's length.
inline constexpr std::int32_t SizeModeExact = 1; // equal
inline constexpr std::int32_t SizeModeNear = 2;  // |fileSize - length| < SizeTolerance
inline constexpr std::int32_t SizeModeAny = 3;   // no size test
inline constexpr std::int32_t SizeTolerance = 4096;

// A view of one record inside a table; the bytes must outlive it.
class EntryPointSignature {
  public:
    explicit EntryPointSignature(const unsigned char* record) : bytes_(record) {}

    bool IsTerminator() const { return bytes_[0] == 0; }
    // The name up to its terminator (at most 49 characters, the 50th byte is always read as 0).
    std::string_view name() const {
        const char* text = reinterpret_cast<const char*>(bytes_);
        return std::string_view(text, strnlen(text, SignatureNameSize - 1));
    }
    std::int32_t probe1Offset() const { return Field(offsetof(EntryPointSignatureLayout, probe1Offset)); }
    std::int32_t probe2Offset() const { return Field(offsetof(EntryPointSignatureLayout, probe2Offset)); }
    std::int32_t fileSize() const { return Field(offsetof(EntryPointSignatureLayout, fileSize)); }
    std::int32_t sizeMode() const { return Field(offsetof(EntryPointSignatureLayout, sizeMode)); }
    // The 20 compared bytes of each pattern.
    const unsigned char* probe1Pattern() const {
        return bytes_ + offsetof(EntryPointSignatureLayout, probe1Pattern);
    }
    const unsigned char* probe2Pattern() const {
        return bytes_ + offsetof(EntryPointSignatureLayout, probe2Pattern);
    }
    const unsigned char* bytes() const { return bytes_; }

  private:
    std::int32_t Field(std::size_t at) const { return engine::LoadI32(bytes_ + at); }
    const unsigned char* bytes_;
};

// The values of one record, for writing tables (the build step, tests, tools).
struct EntryPointSignatureFields {
    std::string_view name;
    std::int32_t fileSize = 0;
    std::int32_t sizeMode = SizeModeExact;
    std::int32_t probe1Offset = 0;
    std::int32_t probe2Offset = 0;
    unsigned char probe1Pattern[SignaturePatternLength] = {};
    unsigned char probe2Pattern[SignaturePatternLength] = {};
};

// Writes the 108 bytes of a record. False (and nothing written) when the name does not fit
// (49 characters at most, and no NUL inside).
inline bool EncodeEntryPointSignature(const EntryPointSignatureFields& f, unsigned char* out) {
    if (f.name.size() >= SignatureNameSize || f.name.find('\0') != std::string_view::npos) {
        return false;
    }
    std::memset(out, 0, EntryPointSignatureSize);
    std::memcpy(out, f.name.data(), f.name.size());
    engine::StoreI32(out + offsetof(EntryPointSignatureLayout, probe1Offset), f.probe1Offset);
    std::memcpy(out + offsetof(EntryPointSignatureLayout, probe1Pattern), f.probe1Pattern,
                SignaturePatternLength);
    engine::StoreI32(out + offsetof(EntryPointSignatureLayout, probe2Offset), f.probe2Offset);
    std::memcpy(out + offsetof(EntryPointSignatureLayout, probe2Pattern), f.probe2Pattern,
                SignaturePatternLength);
    engine::StoreI32(out + offsetof(EntryPointSignatureLayout, fileSize), f.fileSize);
    engine::StoreI32(out + offsetof(EntryPointSignatureLayout, sizeMode), f.sizeMode);
    return true;
}
