/*
 * Builds a simulated machine from a host folder and keeps one machine as the process's current
 * one. Load resolves the folder, reads and checks machine.json, rewrites attribute and lock paths
 * to their on-disk names, imports registry.reg into a fresh registry tree and mounts each
 * configured hive file on that tree. Accessors read the settings held in the private State.
 * Update, SaveRegistry and SaveConfig write files back through WriteFileAtomically with the
 * machine's durability. Each write passes through Kept, so the first failed write stays noted in
 * run().unsavedWrite.
 */
#include "platform/machine/machine.h"

#include "platform/machine/hive_settings.h"
#include "platform/machine/machine_json.h"
#include "platform/machine/machine_state.h"
#include "platform/registry/reg_file.h"
#include "platform/support/host_file.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

// Attribute and lock paths as they are on disk (a short or differently cased name in
// machine.json names the same file); paths that name nothing stay as written.
void Canonicalize(MachineConfig& config) {
    // A fresh map is built because a std::map key cannot be changed in place. Two written paths
    // that resolve to the same on-disk name end up as one entry, and the later one in map order
    // wins.
    AttributeMap attributes;
    for (const auto& [path, bits] : config.attributes) {
        const ResolvedPath r = ResolvePath(config.drives, path);
        attributes[r.exists ? r.win : path] = bits;
    }
    config.attributes = std::move(attributes);
    for (FileLock& lock : config.locks) {
        const ResolvedPath r = ResolvePath(config.drives, lock.path);
        // A lock whose path names nothing keeps the path as written.
        if (r.exists) lock.path = r.win;
    }
}

// A function-local static is constructed on the first call, so it is ready for any caller
// regardless of the order in which other files are initialized.
std::unique_ptr<Machine>& CurrentSlot() {
    static std::unique_ptr<Machine> current;
    return current;
}

} // namespace

// State is created here, so every accessor may dereference state_ without a check.
Machine::Machine() : state_(std::make_unique<State>()) {}
// Defaulted here, where State is a complete type, as destroying a unique_ptr to it requires.
Machine::~Machine() = default;

Result<std::unique_ptr<Machine>> Machine::Load(const std::filesystem::path& folder) {
    std::error_code ec;
    // lexically_normal removes "." and ".." components, so the stored folder and every path built
    // from it have a stable form.
    const std::filesystem::path absolute = std::filesystem::absolute(folder, ec).lexically_normal();
    // A failure of either call, or a path that is not a folder, gives the same message naming the
    // folder as the caller wrote it.
    if (ec || !std::filesystem::is_directory(absolute, ec)) {
        return Fail(folder.string() + ": not a machine folder (no such folder)");
    }
    auto text = ReadHostFile(absolute / kMachineFile);
    if (!text) return Fail(text.error());
    auto config = ParseMachineJson(*text, absolute);
    if (!config) return Fail(config.error());
    SW_TRY(ValidateOnHost(*config));
    // Runs only on settings that passed both the text checks and the host checks.
    Canonicalize(*config);

    auto registryBytes = ReadHostFile(absolute / kRegistryFile);
    if (!registryBytes) return Fail(registryBytes.error());
    // The constructor is private, so std::make_unique cannot call it. If any step below returns
    // early, the unique_ptr discards the partly built machine.
    std::unique_ptr<Machine> machine(new Machine());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(registryBytes->data());
    const Result<void> imported =
        ImportRegFile(machine->state_->registry, std::span(bytes, registryBytes->size()));
    // The registry error is prefixed with the file's name, like every other load message.
    if (!imported) return Fail(std::string(kRegistryFile) + ": " + imported.error());
    // Hives are mounted in the order machine.json gives them, on the tree that registry.reg has
    // just filled. A failure names machine.json, the hive's field and the file as written.
    for (const auto& [key, file] : config->hives) {
        const ResolvedPath host = ResolvePath(config->drives, file);
        const Result<void> mounted =
            machine->state_->hives.Mount(machine->state_->registry, key, host.host);
        if (!mounted) {
            return Fail(std::string(kMachineFile) + ": " + HiveField(key) + ": " + file + ": " +
                        mounted.error());
        }
    }
    // The folder and settings are stored only after every step has succeeded.
    machine->state_->folder = absolute;
    machine->state_->config = std::move(*config);
    return machine;
}

const std::filesystem::path& Machine::folder() const {
    return state_->folder;
}
const MachineConfig& Machine::config() const {
    return state_->config;
}
const Profile& Machine::profile() const {
    return state_->config.profile;
}
OsVersion Machine::version() const {
    const Profile& p = profile();
    // A profile without a version reports its family's default; for example, nt4 reports 4.0 build
    // 1381.
    return p.version ? *p.version : DefaultVersion(p.family);
}
const std::vector<Drive>& Machine::drives() const {
    return state_->config.drives;
}
const ScreenSettings& Machine::screen() const {
    return state_->config.screen;
}
const std::vector<FileLock>& Machine::locks() const {
    return state_->config.locks;
}
const std::vector<std::string>& Machine::privileges() const {
    return state_->config.privileges;
}

const Drive* Machine::FindDrive(char letter) const {
    for (const Drive& d : drives()) {
        // Drive letters are kept upper case, so 'c' finds drive C. The first drive with that
        // letter is returned.
        if (d.letter == AsciiUpper(letter)) return &d;
    }
    return nullptr;
}

bool Machine::HoldsPrivilege(std::string_view name) const {
    for (const std::string& p : privileges()) {
        // Privilege names are compared without regard to case, so "sedebugprivilege" matches
        // "SeDebugPrivilege".
        if (EqualsNoCase(p, name)) return true;
    }
    return false;
}

Result<void> Machine::Update(const std::function<void(MachineConfig&)>& edit) {
    // The edit works on a copy. If validation or the write fails, state_->config still holds the
    // old settings.
    MachineConfig changed = state_->config;
    edit(changed);
    SW_TRY(ValidateConfig(changed));
    SW_TRY(ValidateOnHost(changed));
    SW_TRY(
        Kept(WriteFileAtomically(state_->folder / kMachineFile,
                                 WriteMachineJson(changed, state_->folder), state_->durability)));
    state_->config = std::move(changed);
    // The locks may have changed, so the set of locked files is worked out again on next use.
    state_->lockedFilesKnown = false;
    return {};
}

Result<void> Machine::Kept(Result<void> written) {
    // Only the first failure is noted; later ones leave it as it is. The result is handed back
    // unchanged so callers can still SW_TRY it.
    if (!written && !state_->run.unsavedWrite) state_->run.unsavedWrite = written.error();
    return written;
}

void Machine::SetDurability(Durability durability) {
    state_->durability = durability;
}

Durability Machine::durability() const {
    return state_->durability;
}

RegistryTree& Machine::registry() {
    return state_->registry;
}

Result<void> Machine::SaveRegistry() {
    // Without hive files the whole tree goes to registry.reg.
    if (state_->hives.empty()) {
        return Kept(WriteFileAtomically(state_->folder / kRegistryFile,
                                        ExportRegFile(state_->registry, RegFormat::Regedit5),
                                        state_->durability));
    }
    // With hive files, registry.reg receives only the keys outside them. If that write fails, the
    // hive files are not written.
    SW_TRY(Kept(WriteFileAtomically(
        state_->folder / kRegistryFile,
        ExportRegFile(state_->hives.Outside(state_->registry), RegFormat::Regedit5),
        state_->durability)));
    return Kept(state_->hives.Save(state_->registry, state_->folder / kBackupFolder,
                                   state_->durability));
}

Result<void> Machine::SaveConfig() {
    return Kept(WriteFileAtomically(state_->folder / kMachineFile,
                                    WriteMachineJson(state_->config, state_->folder),
                                    state_->durability));
}

ResolvedPath Machine::Resolve(std::string_view winPath) const {
    return ResolvePath(drives(), winPath);
}

std::optional<OpenedEntry> Machine::OpenKnown(std::string_view winPath, int hostFlags) const {
    return OpenInKnownFolder(drives(), winPath, hostFlags);
}

std::optional<std::filesystem::path> Machine::HostPath(std::string_view winPath) const {
    ResolvedPath r = Resolve(winPath);
    // A path that does not resolve gives no host path at all.
    if (!r.ok()) return std::nullopt;
    return std::move(r.host);
}

Machine& CurrentMachine() {
    Machine* machine = CurrentSlot().get();
    if (!machine) {
        std::fputs("scrubwell: no machine is current (set SCRUBWELL_MACHINE or install one)\n",
                   stderr);
        // Aborts rather than returning, so callers of CurrentMachine never see a null machine.
        std::abort();
    }
    return *machine;
}

Machine* CurrentMachineOrNull() {
    return CurrentSlot().get();
}

void SetCurrentMachine(std::unique_ptr<Machine> machine) {
    // Any previous current machine is destroyed here.
    CurrentSlot() = std::move(machine);
}

} // namespace platform
