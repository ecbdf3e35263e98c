/*
 * Maps file attribute bits to lowercase names through the one table kBits, whose order sets the
 * order of AttributeNames and AttributeNameList. Parsing and the settable mask read the same
 * table, so a bit added there is named, parsed and kept at once, and a bit left out of it, such as
 * DIRECTORY, is none of these.
 */
#include "platform/machine/attribute_names.h"

#include "platform/kernel/win_files.h"

namespace platform {
namespace {

struct NamedBit {
    const char* name;
    win::DWORD bit;
};

constexpr NamedBit kBits[] = {
    {"readonly", win::FILE_ATTRIBUTE_READONLY},
    {"hidden", win::FILE_ATTRIBUTE_HIDDEN},
    {"system", win::FILE_ATTRIBUTE_SYSTEM},
    {"archive", win::FILE_ATTRIBUTE_ARCHIVE},
    {"normal", win::FILE_ATTRIBUTE_NORMAL},
    {"temporary", win::FILE_ATTRIBUTE_TEMPORARY},
    {"offline", win::FILE_ATTRIBUTE_OFFLINE},
    {"notindexed", win::FILE_ATTRIBUTE_NOT_CONTENT_INDEXED},
};

} // namespace

// The comparison is exact and minds case: "ReadOnly" gives nullopt.
std::optional<win::DWORD> ParseAttributeName(std::string_view name) {
    for (const auto& b : kBits) {
        if (name == b.name) return b.bit;
    }
    return std::nullopt;
}

std::vector<std::string> AttributeNames(win::DWORD attributes) {
    std::vector<std::string> names;
    for (const auto& b : kBits) {
        if (attributes & b.bit) names.emplace_back(b.name);
    }
    return names;
}

std::string AttributeNameList() {
    std::string list;
    for (const auto& b : kBits) {
        if (!list.empty()) list += ", ";
        list += b.name;
    }
    return list;
}

// Example: READONLY|NORMAL|DIRECTORY (0x91) keeps 0x81, because DIRECTORY is not in the table, and
// then 0x01, because NORMAL goes when another bit stays; NORMAL alone (0x80) is kept.
win::DWORD SettableAttributes(win::DWORD attributes) {
    win::DWORD all = 0;
    for (const auto& b : kBits) all |= b.bit;
    win::DWORD kept = attributes & all;
    // NORMAL means "no other attribute" and is dropped when another one is given.
    if (kept & ~win::FILE_ATTRIBUTE_NORMAL) kept &= ~win::FILE_ATTRIBUTE_NORMAL;
    return kept;
}

} // namespace platform
