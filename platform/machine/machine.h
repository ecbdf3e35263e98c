// The simulated Windows machine: a host folder that holds
//   machine.json   profile, drives, file attributes, locks, screen, privileges, processes
//                  and services
//   registry.reg   HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER in the registry editor's format,
//                  but for the keys machine.json keeps in hive files on a drive (hive_set.h)
//   backups/       the originals of those hive files, kept before their first change
//   drives/C/...   the files of each drive (a drive may name any other host folder)
// One machine is current for the whole process; the Windows calls of every room work on it.
// Every change is written through at once and atomically (new file, then rename).
#pragma once

#include "platform/machine/machine_config.h"
#include "platform/machine/program_run.h"
#include "platform/machine/resolve.h"
#include "platform/registry/tree.h"
#include "platform/support/host_file.h"
#include "platform/support/result.h"
#include "platform/win_types.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Machine {
  public:
    // Loads and validates a machine folder. A bad machine is refused with one message that
    // names the file and the line or field; nothing is changed on disk then.
    static Result<std::unique_ptr<Machine>> Load(const std::filesystem::path& folder);
    ~Machine();

    const std::filesystem::path& folder() const;
    const MachineConfig& config() const;
    const Profile& profile() const;
    OsVersion version() const; // the profile's, or the family's default
    const std::vector<Drive>& drives() const;
    const Drive* FindDrive(char letter) const;
    const ScreenSettings& screen() const;
    const std::vector<FileLock>& locks() const;
    const std::vector<std::string>& privileges() const;
    bool HoldsPrivilege(std::string_view name) const;

    // Changes the settings: the edited settings are validated as a loaded machine.json
    // would be, then written through. If either fails, nothing has changed.
    Result<void> Update(const std::function<void(MachineConfig&)>& edit);

    // Whether writes are flushed to the disk before they count (default), or skipped for a
    // scratch machine that dies with its test.
    void SetDurability(Durability durability);
    Durability durability() const;

    RegistryTree& registry();
    // Writes registry.reg and every changed hive file through (atomically); call after every
    // change of the tree.
    Result<void> SaveRegistry();
    // Writes machine.json through (atomically); call after every change of the settings.
    Result<void> SaveConfig();

    // Windows path ("C:\dir\file") to host path: the drive's folder, each component matched
    // exactly first and without regard to case only when that fails. A component that does
    // not exist is kept as written, so the result also serves for files about to be created.
    // Empty when the path names no drive of the machine or is not a full path.
    std::optional<std::filesystem::path> HostPath(std::string_view winPath) const;
    // The same with everything the Windows calls need to know (see ResolvedPath). Matching
    // also accepts a short (8.3) name for a component that is not found otherwise.
    ResolvedPath Resolve(std::string_view winPath) const;
    // An existing entry opened at once when its folder was resolved before (OpenInKnownFolder).
    std::optional<OpenedEntry> OpenKnown(std::string_view winPath, int hostFlags) const;

    // The attributes of an existing entry as GetFileAttributesA reports them.
    win::DWORD AttributesOf(const ResolvedPath& path) const;
    // The same for an entry of a listing: its Windows path as on disk, and its kind.
    win::DWORD AttributesOf(std::string_view winPath, bool isDirectory) const;
    // Keeps `attributes` (directory bit ignored) for the entry; written through.
    Result<void> SetAttributes(const ResolvedPath& path, win::DWORD attributes);
    // The entry is gone (or moved to `to`): its attributes and, for a folder, those of
    // everything below it go with it.
    Result<void> ForgetAttributes(const ResolvedPath& path);
    Result<void> MoveAttributes(const ResolvedPath& from, const ResolvedPath& to);

    // The strongest lock on the entry (Exclusive before Read), if any.
    std::optional<LockKind> LockOn(const ResolvedPath& path) const;
    // Whether any lock lies on the folder or below it.
    bool AnyLockBelow(const ResolvedPath& folder) const;
    Result<void> AddLock(FileLock lock);
    Result<void> RemoveLocksOf(win::DWORD process);

    // Processes and services (process_table.h). A started process holds its image (and its
    // modules) for reading and `files` as they are given, all under its id; ending it frees
    // them and stops its service. Each change is written through in one step. StartProcess
    // gives a process without an id the next free one and answers the id.
    const std::vector<MachineProcess>& processes() const;
    const MachineProcess* FindProcess(win::DWORD id) const;
    const std::vector<MachineService>& services() const;
    const MachineService* FindService(std::string_view name) const;
    Result<win::DWORD> StartProcess(MachineProcess process, std::vector<FileLock> files = {});
    Result<void> EndProcess(win::DWORD id);
    // What the running program keeps on this machine while it runs (program_run.h).
    ProgramRun& run();

    // For the tools that make machines: creates the missing folders of a Windows path, and
    // writes a whole file (making its folders). Attributes and locks are not consulted.
    Result<void> MakeFolders(std::string_view winPath);
    Result<void> PutFile(std::string_view winPath, std::string_view bytes);

  private:
    Machine();
    // Notes the first failed write of the machine's own files in run().unsavedWrite.
    Result<void> Kept(Result<void> written);
    void KnowLockedFiles() const; // the files the locks lie on, once per change of the settings
    struct State;
    std::unique_ptr<State> state_;
};

// The process-wide current machine. CurrentMachine() ends the process with a message when
// there is none (a set-up fault, not a run-time condition).
Machine& CurrentMachine();
Machine* CurrentMachineOrNull();
void SetCurrentMachine(std::unique_ptr<Machine> machine);

} // namespace platform
