// The simulated Windows machine: a host folder that holds
//   machine.json   profile, drives, file attributes, locks, screen, privileges (and, as the
//                  platform grows, processes and services)
//   registry.reg   HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER in the registry editor's format
//   drives/C/...   the files of each drive (a drive may name any other host folder)
// One machine is current for the whole process; the Windows calls of every room work on it.
// Every change is written through at once and atomically (new file, then rename).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/registry/tree.h"
#include "platform/support/result.h"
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
    char letter = 'C';                   // upper case
    DriveType type = DriveType::Fixed;
    std::filesystem::path hostFolder;    // absolute
};

struct Profile {
    Family family = Family::Nt5;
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
struct FileLock {
    std::string path; // Windows path
    LockKind kind = LockKind::Exclusive;
};

class Machine {
  public:
    // Loads and validates a machine folder. A bad machine is refused with one message that
    // names the file and the line or field; nothing is changed on disk then.
    static Result<std::unique_ptr<Machine>> Load(const std::filesystem::path& folder);

    const std::filesystem::path& folder() const;
    const Profile& profile() const;
    const std::vector<Drive>& drives() const;
    const Drive* FindDrive(char letter) const;
    const ScreenSettings& screen() const;
    const std::vector<FileLock>& locks() const;

    RegistryTree& registry();
    // Writes registry.reg through (atomically); call after every change of the tree.
    Result<void> SaveRegistry();
    // Writes machine.json through (atomically); call after every change of the settings.
    Result<void> SaveConfig();

    // Windows path ("C:\dir\file") to host path: the drive's folder, each component matched
    // exactly first and without regard to case only when that fails. A component that does
    // not exist is kept as written, so the result also serves for files about to be created.
    // Empty when the path names no drive of the machine or is not a full path.
    std::optional<std::filesystem::path> HostPath(std::string_view winPath) const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// The process-wide current machine.
Machine& CurrentMachine();
Machine* CurrentMachineOrNull();
void SetCurrentMachine(std::unique_ptr<Machine> machine);

} // namespace platform
