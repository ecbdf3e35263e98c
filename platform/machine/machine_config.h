// The settings of a machine, as machine.json holds them: profile (family, version,
// directories, environment), drives, file attributes that differ from the default, locks,
// privileges held, the screen, and the processes and services that run.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/machine/process_table.h"
#include "platform/support/text.h"
#include "platform/win_types.h"

namespace platform {

enum class Family { Win9x, Nt4, Nt5, Nt6, Other, Undetermined };
// "9x", "nt4", "nt5", "nt6", "other", "undetermined"
const char* FamilyName(Family family);
std::optional<Family> ParseFamily(std::string_view name);
inline bool IsNtFamily(Family f) { return f == Family::Nt4 || f == Family::Nt5 || f == Family::Nt6; }

enum class DriveType { Fixed, Removable, Cdrom, Remote, Ramdisk };
// "fixed", "removable", "cdrom", "remote", "ramdisk"
const char* DriveTypeName(DriveType type);
std::optional<DriveType> ParseDriveType(std::string_view name);

struct Drive {
    char letter = 'C';                // upper case
    DriveType type = DriveType::Fixed;
    std::filesystem::path hostFolder; // absolute; empty: no medium in the drive
};

// What GetVersionExA reports.
struct OsVersion {
    win::DWORD platformId = 2;
    win::DWORD major = 5;
    win::DWORD minor = 1;
    win::DWORD build = 2600;
    std::string servicePack; // szCSDVersion, at most 127 characters
    bool operator==(const OsVersion&) const = default;
};
// The version a machine of the family reports unless its profile names another
// (Undetermined: the query fails, the value is not used).
OsVersion DefaultVersion(Family family);

struct Profile {
    Family family = Family::Nt5;
    std::optional<OsVersion> version; // empty: DefaultVersion(family)
    std::string windowsDir = "C:\\WINDOWS";
    std::string systemDir = "C:\\WINDOWS\\system32";
    std::string tempDir = "C:\\WINDOWS\\TEMP";
    // Environment variables in the order given (names compared without regard to case).
    std::vector<std::pair<std::string, std::string>> environment;
};

struct ScreenSettings {
    int width = 1024;
    int height = 768;
    int dpi = 96;
};

// A file held open by somebody: exclusively (cannot be opened, read or deleted) or for
// reading (a running image, a loaded module: can be read, not deleted or written).
enum class LockKind { Exclusive, Read };
// "exclusive", "read"
const char* LockKindName(LockKind kind);
std::optional<LockKind> ParseLockKind(std::string_view name);
struct FileLock {
    std::string path; // Windows path
    LockKind kind = LockKind::Exclusive;
    win::DWORD process = 0; // the process that holds it; 0: held from outside the machine
};

// File attributes by Windows path (keys compared without regard to case). Only entries
// that differ from the default are kept: FILE_ATTRIBUTE_ARCHIVE for a file, none for a
// folder. Never holds the directory bit.
using AttributeMap = std::map<std::string, win::DWORD, LessNoCase>;

struct MachineConfig {
    Profile profile;
    std::vector<Drive> drives;
    AttributeMap attributes;
    std::vector<FileLock> locks;
    std::vector<std::string> privileges; // "SeDebugPrivilege", ...
    ScreenSettings screen;
    std::vector<MachineProcess> processes; // in the order they started
    std::vector<MachineService> services;
    bool tokenDenied = false; // the program cannot open its own token (OpenProcessToken fails)
    // A copy of every file the machine deletes or overwrites is kept in the machine folder's
    // quarantine (quarantine.h) unless this is turned off.
    bool quarantine = true;
    // Registry keys kept in hive files on the machine's drives, by key
    // ("HKEY_LOCAL_MACHINE\SOFTWARE" -> "C:\WINDOWS\system32\config\software"), in the
    // order given; the rest of the registry is in registry.reg.
    std::vector<std::pair<std::string, std::string>> hives;
    // An installation at rest, attached from outside (scrubwell-machine attach): it does not
    // run, so it is not restarted here either; its next start is Windows' own.
    bool attached = false;
};

} // namespace platform
