/*
 * Keeps the hive files mounted into a registry tree, each tied to one key: either a key directly
 * below HKEY_LOCAL_MACHINE or the whole HKEY_CURRENT_USER root. Mount parses the key text, refuses
 * a key another hive already holds, reads the file into the tree and keeps a separate deep copy of
 * what the file holds. Outside hands back the tree minus every hive-held key, for the text file.
 * Save compares each kept copy with the tree, backs the original file up once, writes only the
 * difference and then moves the kept copy forward. A hive counts for Outside and Save only once
 * Mount has succeeded for it.
 */
#include "platform/registry/hive_set.h"

#include "platform/registry/code_page.h"
#include "platform/registry/hive_file.h"

namespace platform {
namespace {

// The trailing backslash is part of the prefix, so a match also requires the separator;
// ParseHiveKey takes everything after it as the hive's name.
constexpr std::string_view kLocalMachine = "HKEY_LOCAL_MACHINE\\";
constexpr std::string_view kCurrentUser = "HKEY_CURRENT_USER";

// Save treats a null result as the hive's key having been deleted from the tree.
const RegKey* KeyOf(const RegistryTree& tree, const HiveKey& key) {
    return key.currentUser ? &tree.currentUser : tree.localMachine.FindSubkey(key.name);
}

// A copy of a root key without the subkeys named in `skip`.
RegKey CopyRootWithout(const RegKey& root, const std::vector<std::string>& skip) {
    RegKey copy(root.name());
    // Values are copied as they are; subkeys are deep-copied one by one below, so the copy shares
    // no subkey with the root.
    copy.values() = root.values();
    for (const auto& sub : root.subkeys()) {
        bool skipped = false;
        // A subkey is left out when its name matches any entry of skip under the code page's
        // case-insensitive comparison.
        for (const std::string& name : skip) skipped = skipped || codepage::EqualNoCase(name, sub->name());
        if (!skipped) copy.AttachSubkey(std::make_unique<RegKey>(CopyKey(*sub)));
    }
    return copy;
}

} // namespace

std::optional<HiveKey> ParseHiveKey(std::string_view key) {
    if (codepage::EqualNoCase(key, kCurrentUser)) return HiveKey{true, {}};
    // The `<=` refuses "HKEY_LOCAL_MACHINE\" with nothing after it, so a parsed name is never
    // empty; "hkey_local_machine\software" passes and gives {false, "software"} with its case
    // kept.
    if (key.size() <= kLocalMachine.size() ||
        !codepage::EqualNoCase(key.substr(0, kLocalMachine.size()), kLocalMachine)) {
        return std::nullopt;
    }
    const std::string_view name = key.substr(kLocalMachine.size());
    // Only a key exactly one level below HKEY_LOCAL_MACHINE qualifies:
    // "HKEY_LOCAL_MACHINE\SOFTWARE\X" is refused.
    if (name.find('\\') != std::string_view::npos) return std::nullopt;
    return HiveKey{false, std::string(name)};
}

Result<void> HiveSet::Mount(RegistryTree& tree, std::string_view keyText,
                            const std::filesystem::path& file) {
    const std::optional<HiveKey> key = ParseHiveKey(keyText);
    if (!key) return Fail(std::string(keyText) + ": a hive holds " + kHiveKeyRule);
    for (const Hive& hive : hives_) {
        // Names compare without case, so "SOFTWARE" and "software" collide; two HKEY_CURRENT_USER
        // hives both have empty names and collide too.
        if (hive.key.currentUser == key->currentUser && codepage::EqualNoCase(hive.key.name, key->name)) {
            return Fail(std::string(keyText) + ": held by two hives");
        }
    }
    // A current-user hive's key is named HKEY_CURRENT_USER, so the tree's root keeps that name
    // once replaced.
    auto read = ReadHive(file, key->currentUser ? std::string(kCurrentUser) : key->name);
    if (!read) return Fail(read.error());
    // The copy is taken before the read key is moved into the tree; it is the baseline that Save
    // diffs against.
    Hive hive{*key, file, CopyKey(*read)};
    if (key->currentUser) {
        tree.currentUser = std::move(*read);
    } else {
        tree.localMachine.AttachSubkey(std::make_unique<RegKey>(std::move(*read)));
    }
    // The hive is recorded only after the read succeeded, so a failed mount changes neither hives_
    // nor the tree.
    hives_.push_back(std::move(hive));
    return {};
}

RegistryTree HiveSet::Outside(const RegistryTree& tree) const {
    std::vector<std::string> skip;
    // A current-user hive holds the whole root, so it is dropped whole instead of being skipped by
    // name.
    bool currentUser = false;
    for (const Hive& hive : hives_) {
        if (hive.key.currentUser) {
            currentUser = true;
        } else {
            skip.push_back(hive.key.name);
        }
    }
    RegistryTree outside;
    outside.localMachine = CopyRootWithout(tree.localMachine, skip);
    // Otherwise outside.currentUser stays as a default-constructed RegistryTree has it.
    if (!currentUser) outside.currentUser = CopyKey(tree.currentUser);
    return outside;
}

Result<void> HiveSet::Save(const RegistryTree& tree, const std::filesystem::path& backups,
                           Durability durability) {
    for (Hive& hive : hives_) {
        // When the tree no longer has the key, an empty key of the same name stands in, so the
        // diff deletes everything the file held.
        const RegKey gone(hive.held.name()); // a hive whose key was deleted is emptied
        const RegKey* now = KeyOf(tree, hive.key);
        const RegKey& current = now ? *now : gone;
        // An unchanged hive is neither written nor backed up.
        if (SameContent(hive.held, current)) continue;
        const std::filesystem::path backup = backups / hive.file.filename();
        std::error_code ec;
        // exists with an error_code answers false on error, so an unreadable backup folder leads
        // to an attempt to make the backup.
        if (!std::filesystem::exists(backup, ec)) {
            auto original = ReadHostFile(hive.file);
            if (!original) return Fail(hive.file.string() + ": " + original.error());
            std::filesystem::create_directories(backups, ec);
            if (ec) return Fail(backups.string() + ": cannot make the folder (" + ec.message() + ")");
            // The backup is written before the hive is touched, so a failure here ends the save
            // with the hive as it was.
            SW_TRY(WriteFileAtomically(backup, *original, durability));
        }
        SW_TRY(WriteHiveChanges(hive.file, hive.held, current, durability));
        // The baseline moves forward only after a successful write; when a later hive fails, the
        // hives before it keep their new baselines.
        hive.held = CopyKey(current);
    }
    return {};
}

} // namespace platform
