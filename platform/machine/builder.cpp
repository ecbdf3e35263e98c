/*
 * Turns the builder's settings into a machine folder on the host and hands the result out as a
 * handle that cleans up after itself. Setters that shape the configuration (family, directories,
 * environment, drives, privileges, screen) change config_ at once. Setters that put content on the
 * machine (folders, files, attributes, locks, processes, services, registry) only queue a Step.
 * WriteWith lays out the folder, drive folders, machine file and a registry of standard keys, then
 * loads that folder as a Machine and runs the queued steps in the order they were added, stopping
 * at the first failure. Build does this in a fresh temporary folder and wraps the result in a
 * BuiltMachine, which removes the folder when destroyed.
 */
#include "platform/machine/builder.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>

#include "platform/kernel/win_files.h"
#include "platform/machine/installation.h"
#include "platform/machine/machine_json.h"
#include "platform/machine/service_install.h"
#include "platform/registry/perf_counter_names.h"
#include "platform/registry/reg_file.h"
#include "platform/support/host_file.h"

namespace platform {
namespace {

// "HKLM\Software\X" -> the root key and "Software\X".
Result<RegKey*> RootOf(RegistryTree& tree, std::string_view keyPath, std::string* rest) {
    // With no backslash, cut is npos: substr then takes the whole path as the root and rest is
    // empty, so "HKLM" alone names the root key itself.
    const std::size_t cut = keyPath.find('\\');
    const std::string_view root = keyPath.substr(0, cut);
    *rest = cut == std::string_view::npos ? std::string() : std::string(keyPath.substr(cut + 1));
    // Root names match without regard to case, e.g. "hkcu\Software" gives currentUser with rest
    // "Software"; any other root, such as HKEY_CLASSES_ROOT, fails.
    if (EqualsNoCase(root, "HKLM") || EqualsNoCase(root, "HKEY_LOCAL_MACHINE")) return &tree.localMachine;
    if (EqualsNoCase(root, "HKCU") || EqualsNoCase(root, "HKEY_CURRENT_USER")) return &tree.currentUser;
    return Fail(std::string(keyPath) + ": not under HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER");
}

Result<RegKey*> EnsureKey(RegistryTree& tree, std::string_view keyPath) {
    std::string rest;
    auto root = RootOf(tree, keyPath, &rest);
    if (!root) return root;
    // An empty rest means the root key itself; otherwise EnsurePath creates whatever keys along
    // rest are missing and returns the deepest one.
    return rest.empty() ? *root : &(*root)->EnsurePath(rest);
}

// Makes a uniquely named folder under the host's temporary directory, or under /tmp when that
// directory cannot be found.
Result<std::filesystem::path> MakeTemporaryFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "scrubwell-machine-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so pattern holds the folder's real name
    // afterwards.
    if (!::mkdtemp(pattern.data())) return Fail("cannot make a temporary folder in " + base.string());
    return std::filesystem::path(pattern);
}

} // namespace

BuiltMachine::BuiltMachine(std::filesystem::path folder, std::unique_ptr<Machine> owned, Machine* machine)
    : folder_(std::move(folder)), owned_(std::move(owned)), machine_(machine) {}

// The source gives up its folder and pointer, so its destructor neither removes the folder nor
// clears the current slot. Assignment is deleted, so moving is the only way to pass a handle on.
BuiltMachine::BuiltMachine(BuiltMachine&& other) noexcept
    : folder_(std::move(other.folder_)), owned_(std::move(other.owned_)), machine_(other.machine_) {
    other.folder_.clear();
    other.machine_ = nullptr;
}

BuiltMachine::~BuiltMachine() {
    // The current slot is cleared only if it still holds this machine, as after MakeCurrent; a
    // machine installed since then is left alone.
    if (machine_ && CurrentMachineOrNull() == machine_) SetCurrentMachine(nullptr);
    // The owned machine, if any, goes before its folder is removed; errors from the removal are
    // ignored.
    owned_.reset();
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
}

std::filesystem::path BuiltMachine::Host(std::string_view winPath) const {
    return machine_->Resolve(winPath).host;
}

void BuiltMachine::MakeCurrent() {
    // Ownership moves into the current slot while machine_ keeps pointing at it; a second call
    // does nothing because owned_ is null by then.
    if (owned_) SetCurrentMachine(std::move(owned_));
}

// A new Machine read from the same folder, separate from the one this handle points at.
Result<std::unique_ptr<Machine>> BuiltMachine::Reload() const { return Machine::Load(folder_); }

MachineBuilder::MachineBuilder() {
    // Starts as NT 5 with one fixed drive C: kept in drives/C, relative to the machine folder
    // until WriteWith places it.
    Family(Family::Nt5);
    config_.drives.push_back({'C', DriveType::Fixed, "drives/C"});
}

MachineBuilder& MachineBuilder::Family(platform::Family family) {
    // Replaces the whole profile and privilege list, so a Version, directory, Env or Privilege set
    // before this call is lost; call Family first.
    config_.profile = StandardProfile(family);
    config_.privileges = StandardPrivileges(family);
    return *this;
}

MachineBuilder& MachineBuilder::Version(OsVersion version) {
    config_.profile.version = std::move(version);
    return *this;
}

MachineBuilder& MachineBuilder::WindowsDirectory(std::string winPath) {
    config_.profile.windowsDir = std::move(winPath);
    return *this;
}

MachineBuilder& MachineBuilder::SystemDirectory(std::string winPath) {
    config_.profile.systemDir = std::move(winPath);
    return *this;
}

MachineBuilder& MachineBuilder::TempDirectory(std::string winPath) {
    config_.profile.tempDir = std::move(winPath);
    return *this;
}

MachineBuilder& MachineBuilder::Env(std::string name, std::string value) {
    for (auto& [n, v] : config_.profile.environment) {
        // Names compare without case: Env("path", x) after Env("PATH", y) replaces the value but
        // keeps the first spelling of the name.
        if (EqualsNoCase(n, name)) {
            v = std::move(value);
            return *this;
        }
    }
    config_.profile.environment.emplace_back(std::move(name), std::move(value));
    return *this;
}

MachineBuilder& MachineBuilder::Drive(char letter, DriveType type) {
    // The default host folder is relative, e.g. Drive('d', …) gives drives/D, which WriteWith
    // later puts under the machine folder.
    return Drive(letter, type, std::filesystem::path("drives") / std::string(1, AsciiUpper(letter)));
}

MachineBuilder& MachineBuilder::Drive(char letter, DriveType type, std::filesystem::path hostFolder) {
    letter = AsciiUpper(letter);
    // A drive with the same letter replaces the earlier one, so Drive('C', …) overrides the
    // default C:.
    std::erase_if(config_.drives, [&](const platform::Drive& d) { return d.letter == letter; });
    config_.drives.push_back({letter, type, std::move(hostFolder)});
    return *this;
}

MachineBuilder& MachineBuilder::NoMedia(char letter, DriveType type) {
    // An empty host folder stands for a drive without media; WriteWith makes no folder for it.
    return Drive(letter, type, std::filesystem::path());
}

MachineBuilder& MachineBuilder::Folder(std::string winPath) {
    // From here on, setters queue steps that run against the loaded machine; each lambda captures
    // its arguments by value.
    steps_.push_back([winPath](Machine& m) { return m.MakeFolders(winPath); });
    return *this;
}

MachineBuilder& MachineBuilder::File(std::string winPath, std::string_view bytes) {
    steps_.push_back([winPath, data = std::string(bytes)](Machine& m) { return m.PutFile(winPath, data); });
    return *this;
}

MachineBuilder& MachineBuilder::File(std::string winPath, const std::vector<std::uint8_t>& bytes) {
    return File(std::move(winPath), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

MachineBuilder& MachineBuilder::Attributes(std::string winPath, win::DWORD attributes) {
    steps_.push_back([winPath, attributes](Machine& m) -> Result<void> {
        const ResolvedPath r = m.Resolve(winPath);
        // The file must already exist when this step runs, so Attributes has to come after the
        // File or Folder step that makes it.
        if (!r.exists) return Fail(winPath + ": attributes of a file that does not exist");
        return m.SetAttributes(r, attributes);
    });
    return *this;
}

MachineBuilder& MachineBuilder::ReadOnly(std::string winPath) {
    // Archive is kept alongside, the bit a file has when nothing is recorded for it (see
    // AttributesOf).
    return Attributes(std::move(winPath), win::FILE_ATTRIBUTE_READONLY | win::FILE_ATTRIBUTE_ARCHIVE);
}

MachineBuilder& MachineBuilder::Hidden(std::string winPath) {
    return Attributes(std::move(winPath), win::FILE_ATTRIBUTE_HIDDEN | win::FILE_ATTRIBUTE_ARCHIVE);
}

MachineBuilder& MachineBuilder::System(std::string winPath) {
    return Attributes(std::move(winPath), win::FILE_ATTRIBUTE_SYSTEM | win::FILE_ATTRIBUTE_ARCHIVE);
}

MachineBuilder& MachineBuilder::Lock(std::string winPath, LockKind kind, win::DWORD process) {
    steps_.push_back([lock = FileLock{winPath, kind, process}](Machine& m) { return m.AddLock(lock); });
    return *this;
}

MachineBuilder& MachineBuilder::Process(MachineProcess process, std::vector<FileLock> files) {
    steps_.push_back([process, files](Machine& m) -> Result<void> {
        auto id = m.StartProcess(process, files);
        // Only success or failure of StartProcess counts; the process id it returns is dropped.
        if (!id) return Fail(id.error());
        return {};
    });
    return *this;
}

MachineBuilder& MachineBuilder::Service(MachineService service, win::DWORD process) {
    steps_.push_back([service, process](Machine& m) { return InstallService(m, service, process); });
    return *this;
}

MachineBuilder& MachineBuilder::TokenDenied() {
    config_.tokenDenied = true;
    return *this;
}

MachineBuilder& MachineBuilder::NoQuarantine() {
    config_.quarantine = false;
    return *this;
}

MachineBuilder& MachineBuilder::Privilege(std::string name) {
    config_.privileges.push_back(std::move(name));
    return *this;
}

MachineBuilder& MachineBuilder::NoPrivileges() {
    config_.privileges.clear();
    return *this;
}

MachineBuilder& MachineBuilder::Screen(int width, int height, int dpi) {
    config_.screen = {width, height, dpi};
    return *this;
}

MachineBuilder& MachineBuilder::RegKey(std::string keyPath) {
    steps_.push_back([keyPath](Machine& m) -> Result<void> {
        auto key = EnsureKey(m.registry(), keyPath);
        if (!key) return Fail(key.error());
        // Each registry step saves the registry at once, so a later failing step still leaves the
        // earlier keys on disk.
        return m.SaveRegistry();
    });
    return *this;
}

MachineBuilder& MachineBuilder::RegValue(std::string keyPath, std::string name, std::string_view text) {
    platform::RegValue value;
    value.name = std::move(name);
    value.type = kRegSz;
    value.data.assign(text.begin(), text.end());
    // REG_SZ data is the text's bytes plus one terminating zero byte, e.g. "a.exe" becomes six
    // bytes.
    value.data.push_back(0);
    return RegValue(std::move(keyPath), std::move(value));
}

MachineBuilder& MachineBuilder::RegValue(std::string keyPath, std::string name, win::DWORD number) {
    platform::RegValue value;
    value.name = std::move(name);
    value.type = kRegDword;
    // Least significant byte first: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i) value.data.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
    return RegValue(std::move(keyPath), std::move(value));
}

MachineBuilder& MachineBuilder::RegValue(std::string keyPath, platform::RegValue value) {
    steps_.push_back([keyPath, value](Machine& m) -> Result<void> {
        // The key path is created first if it is missing, then the value is set on it.
        auto key = EnsureKey(m.registry(), keyPath);
        if (!key) return Fail(key.error());
        (*key)->SetValue(value);
        return m.SaveRegistry();
    });
    return *this;
}

MachineBuilder& MachineBuilder::RegFile(std::string bytes) {
    steps_.push_back([bytes = std::move(bytes)](Machine& m) -> Result<void> {
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        // The text is merged into the loaded registry; a failed import ends the step before
        // anything is saved.
        SW_TRY(ImportRegFile(m.registry(), std::span(data, bytes.size())));
        return m.SaveRegistry();
    });
    return *this;
}

Result<void> MachineBuilder::WriteTo(const std::filesystem::path& folder) const {
    return WriteWith(folder, Durability::Flushed);
}

Result<void> MachineBuilder::WriteWith(const std::filesystem::path& folder, Durability durability) const {
    std::error_code ec;
    // The absolute, normalised path is the root that relative drive folders are placed under.
    const std::filesystem::path root = std::filesystem::absolute(folder, ec).lexically_normal();
    // A missing folder or an empty one is accepted; a folder with any entry in it is refused.
    if (std::filesystem::exists(root, ec) && !std::filesystem::is_empty(root, ec)) {
        return Fail(folder.string() + ": already exists and is not empty");
    }
    std::filesystem::create_directories(root, ec);
    if (ec) return Fail(folder.string() + ": cannot make the folder (" + ec.message() + ")");

    // A copy, so making drive folders absolute under root leaves config_ relative and the builder
    // usable for another folder.
    MachineConfig config = config_;
    for (platform::Drive& d : config.drives) {
        if (d.hostFolder.empty()) continue;
        if (d.hostFolder.is_relative()) d.hostFolder = root / d.hostFolder;
        std::filesystem::create_directories(d.hostFolder, ec);
        if (ec) return Fail(d.hostFolder.string() + ": cannot make the folder (" + ec.message() + ")");
    }
    // Validation runs only after the drive folders exist, on the copy with absolute paths.
    SW_TRY(ValidateConfig(config));
    for (const std::string& dir : StandardFolders(config.profile)) {
        SW_TRY(MakeDriveFolders(config.drives, dir));
    }
    SW_TRY(WriteFileAtomically(root / kMachineFile, WriteMachineJson(config, root), durability));
    RegistryTree tree;
    // The fresh tree holds only the family's standard keys and the performance counter names; keys
    // and values from RegKey, RegValue and RegFile arrive later through the queued steps.
    for (const std::string& key : StandardRegistryKeys(config.profile.family)) {
        auto made = EnsureKey(tree, key);
        if (!made) return Fail(made.error());
    }
    perf::AddPerflibCounterNames(tree);
    SW_TRY(WriteFileAtomically(root / kRegistryFile, ExportRegFile(tree, RegFormat::Regedit5), durability));

    // Steps need a live Machine, so the folder written so far is loaded, with the same durability
    // for the files the steps write.
    auto machine = Machine::Load(root);
    if (!machine) return Fail(machine.error());
    (*machine)->SetDurability(durability);
    // The hosts file is written before any step, so a File step for the same path overwrites it.
    SW_TRY((*machine)->PutFile(HostsFilePath(config.profile), kPlainHostsFile));
    // The first failing step ends the write with its error, leaving the folder as far as it got.
    for (const Step& step : steps_) SW_TRY(step(**machine));
    return {};
}

BuiltMachine MachineBuilder::Build() const {
    auto folder = MakeTemporaryFolder();
    // Each stage runs only if the one before succeeded and otherwise carries the first error on,
    // so one check of machine covers a failed temporary folder, a failed write and a failed load.
    Result<void> written = folder ? WriteWith(*folder, Durability::Scratch) : Result<void>(Fail(folder.error()));
    auto machine = written ? Machine::Load(*folder) : Result<std::unique_ptr<Machine>>(Fail(written.error()));
    if (!machine) {
        std::fprintf(stderr, "MachineBuilder: cannot build the machine: %s\n", machine.error().c_str());
        if (folder) {
            std::error_code ec;
            std::filesystem::remove_all(*folder, ec);
        }
        // The reason goes to stderr and the temporary folder is removed before the process aborts,
        // so Build never returns a broken handle.
        std::abort();
    }
    (*machine)->SetDurability(Durability::Scratch);
    // The raw pointer is taken before the unique_ptr moves into the handle, so it stays valid
    // after MakeCurrent passes ownership on.
    Machine* raw = machine->get();
    return BuiltMachine(*folder, std::move(*machine), raw);
}

BuiltMachine MachineBuilder::Install() const {
    // The returned handle still owns the folder, while the machine itself sits in the current slot
    // until the handle is destroyed.
    BuiltMachine built = Build();
    built.MakeCurrent();
    return built;
}

} // namespace platform
