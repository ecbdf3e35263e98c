/*
 * Converts the enums Family, DriveType and LockKind to and from their machine.json names through
 * small tables, and gives each family the version it reports by default. Names are matched
 * exactly, so "NT5" is not a family.
 */
#include "platform/machine/machine_config.h"

#include "platform/kernel/win_system.h"

namespace platform {
namespace {

// Scans the table in order and answers the value of the first exact match, or nothing when no name
// matches.
template <typename Enum, std::size_t N>
std::optional<Enum> Lookup(const std::pair<const char*, Enum> (&table)[N], std::string_view name) {
    for (const auto& [text, value] : table) {
        if (name == text) return value;
    }
    return std::nullopt;
}

// A value missing from the table gives "?" rather than a null pointer.
template <typename Enum, std::size_t N>
const char* NameOf(const std::pair<const char*, Enum> (&table)[N], Enum value) {
    for (const auto& [text, v] : table) {
        if (v == value) return text;
    }
    return "?";
}

constexpr std::pair<const char*, Family> kFamilies[] = {
    {"9x", Family::Win9x}, {"nt4", Family::Nt4},     {"nt5", Family::Nt5},
    {"nt6", Family::Nt6},  {"other", Family::Other}, {"undetermined", Family::Undetermined},
};

constexpr std::pair<const char*, DriveType> kDriveTypes[] = {
    {"fixed", DriveType::Fixed}, {"removable", DriveType::Removable}, {"cdrom", DriveType::Cdrom},
    {"remote", DriveType::Remote}, {"ramdisk", DriveType::Ramdisk},
};

constexpr std::pair<const char*, LockKind> kLockKinds[] = {
    {"exclusive", LockKind::Exclusive}, {"read", LockKind::Read},
};

} // namespace

const char* FamilyName(Family family) { return NameOf(kFamilies, family); }
std::optional<Family> ParseFamily(std::string_view name) { return Lookup(kFamilies, name); }
const char* DriveTypeName(DriveType type) { return NameOf(kDriveTypes, type); }
std::optional<DriveType> ParseDriveType(std::string_view name) { return Lookup(kDriveTypes, name); }
const char* LockKindName(LockKind kind) { return NameOf(kLockKinds, kind); }
std::optional<LockKind> ParseLockKind(std::string_view name) { return Lookup(kLockKinds, name); }

OsVersion DefaultVersion(Family family) {
    switch (family) {
    case Family::Win9x:
        // Windows 98 Second Edition: the 9x build number carries the version in its high word.
        return {win::VER_PLATFORM_WIN32_WINDOWS, 4, 10, 0x040A08AE, " A "};
    case Family::Nt4:
        return {win::VER_PLATFORM_WIN32_NT, 4, 0, 1381, "Service Pack 6"};
    case Family::Nt5:
        return {win::VER_PLATFORM_WIN32_NT, 5, 1, 2600, "Service Pack 3"};
    case Family::Nt6:
        return {win::VER_PLATFORM_WIN32_NT, 6, 1, 7601, "Service Pack 1"};
    case Family::Other:
        // Win32s on Windows 3.1: neither the 9x nor the NT family.
        return {win::VER_PLATFORM_WIN32s, 3, 10, 0, ""};
    case Family::Undetermined:
        break;
    }
    // Reached for Undetermined and for any value outside the enum. Its all-zero version is only a
    // placeholder.
    return {win::VER_PLATFORM_WIN32_NT, 0, 0, 0, ""};
}

} // namespace platform
