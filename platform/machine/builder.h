// Machines in a few fluent lines, for tests, tools and the demo machine:
//
//   auto m = MachineBuilder().Family(Family::Win9x)
//                .File("C:\\WINDOWS\\a.exe", bytes).ReadOnly("C:\\WINDOWS\\a.exe")
//                .Drive('D', DriveType::Fixed)
//                .RegValue("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "a", "a.exe")
//                .Install();   // current until `m` goes; its temporary folder goes with it
//
// The builder starts from a fresh installation of the family (StandardProfile, its folders,
// a plain hosts file, the standard registry keys, drive C: fixed).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/machine.h"

namespace platform {

// Owns a built machine and its folder, which it deletes when it goes.
class BuiltMachine {
  public:
    BuiltMachine(std::filesystem::path folder, std::unique_ptr<Machine> owned, Machine* machine);
    BuiltMachine(BuiltMachine&& other) noexcept;
    BuiltMachine& operator=(BuiltMachine&&) = delete;
    ~BuiltMachine();

    Machine& machine() const { return *machine_; }
    Machine* operator->() const { return machine_; }
    Machine& operator*() const { return *machine_; }
    const std::filesystem::path& folder() const { return folder_; }
    // The host path of a Windows path (for tests that look at the disk directly).
    std::filesystem::path Host(std::string_view winPath) const;
    // Makes the machine current; the handle keeps pointing at it and takes it out of the
    // current slot again when it goes.
    void MakeCurrent();
    // The folder loaded again, as the next start of the program would see it.
    Result<std::unique_ptr<Machine>> Reload() const;

  private:
    std::filesystem::path folder_;
    std::unique_ptr<Machine> owned_; // null when installed as the current machine
    Machine* machine_;
};

class MachineBuilder {
  public:
    MachineBuilder(); // a fresh NT 5 installation

    // Directories, environment and privileges become those of the family.
    MachineBuilder& Family(platform::Family family);
    MachineBuilder& Version(OsVersion version);
    MachineBuilder& WindowsDirectory(std::string winPath);
    MachineBuilder& SystemDirectory(std::string winPath);
    MachineBuilder& TempDirectory(std::string winPath);
    MachineBuilder& Env(std::string name, std::string value);

    // A drive in its own folder of the machine (drives/<letter>), or on a host folder.
    MachineBuilder& Drive(char letter, DriveType type);
    MachineBuilder& Drive(char letter, DriveType type, std::filesystem::path hostFolder);
    MachineBuilder& NoMedia(char letter, DriveType type = DriveType::Removable);

    MachineBuilder& Folder(std::string winPath);
    MachineBuilder& File(std::string winPath, std::string_view bytes);
    MachineBuilder& File(std::string winPath, const std::vector<std::uint8_t>& bytes);
    MachineBuilder& Attributes(std::string winPath, win::DWORD attributes);
    MachineBuilder& ReadOnly(std::string winPath);
    MachineBuilder& Hidden(std::string winPath);
    MachineBuilder& System(std::string winPath);
    MachineBuilder& Lock(std::string winPath, LockKind kind = LockKind::Exclusive,
                         win::DWORD process = 0);

    // A running process (process_table.h) holding `files` besides its image; without an id it
    // gets the next free one. A service, running in `process` (0: none, then it is stopped),
    // with its keys in both control sets.
    MachineBuilder& Process(MachineProcess process, std::vector<FileLock> files = {});
    MachineBuilder& Service(MachineService service, win::DWORD process = 0);
    // The program cannot open its own token.
    MachineBuilder& TokenDenied();
    // Files the machine deletes are not kept in its quarantine.
    MachineBuilder& NoQuarantine();

    MachineBuilder& Privilege(std::string name);
    MachineBuilder& NoPrivileges();
    MachineBuilder& Screen(int width, int height, int dpi = 96);

    // Registry keys as "HKLM\..." or "HKEY_LOCAL_MACHINE\..." (also HKCU).
    MachineBuilder& RegKey(std::string keyPath);
    MachineBuilder& RegValue(std::string keyPath, std::string name, std::string_view text); // REG_SZ
    MachineBuilder& RegValue(std::string keyPath, std::string name, win::DWORD value);      // REG_DWORD
    MachineBuilder& RegValue(std::string keyPath, platform::RegValue value);
    // Merges a registry file's text (either edition), as the registry editor imports it.
    MachineBuilder& RegFile(std::string bytes);

    // Writes the machine into `folder` (which must not exist or be empty).
    Result<void> WriteTo(const std::filesystem::path& folder) const;
    // The same without flushing each file to the disk: for a machine that is cheap to make
    // again (the demo machine's thousands of files would otherwise wait for a flush each).
    Result<void> WriteScratchTo(const std::filesystem::path& folder) const {
        return WriteWith(folder, Durability::Scratch);
    }
    // In a new temporary folder, as a scratch machine (writes not flushed to the disk); a
    // machine that cannot be built ends the process with the reason (a fault of the test's
    // set-up).
    BuiltMachine Build() const;
    // Build, and make it the current machine while the handle lives. Installing another
    // machine meanwhile ends this one (the handle must not be used for it then).
    BuiltMachine Install() const;

  private:
    Result<void> WriteWith(const std::filesystem::path& folder, Durability durability) const;
    using Step = std::function<Result<void>(Machine&)>;
    MachineConfig config_;
    std::vector<std::string> folders_;
    std::vector<Step> steps_;
};

} // namespace platform
