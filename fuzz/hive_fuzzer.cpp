// Loading a hive file through the registry's hive backend, on arbitrary bytes. Beyond not
// crashing (hivex reads the file; our walk must survive loops, deep nesting and broken
// records) it holds the loader to its promises: a refused file names itself and leaves the
// tree as it was; an accepted one is saved unchanged (nothing differs, nothing is written)
// and a change to it reads back.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/registry/hive_file.h"
#include "platform/registry/hive_set.h"
#include "platform/registry/reg_file.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// The input as a hive file in a folder of its own (hivex reads files, not memory).
std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "sw-hive-fuzz-XXXXXX").string();
        Check(::mkdtemp(pattern.data()) != nullptr);
        return std::filesystem::path(pattern);
    }();
    return folder;
}

std::string ReadAll(const std::filesystem::path& file) {
    auto bytes = platform::ReadHostFile(file);
    return bytes ? *bytes : std::string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = Folder() / "software";
    const std::string input(reinterpret_cast<const char*>(data), size);
    Check(platform::WriteFileAtomically(file, input, platform::Durability::Scratch).ok());

    platform::RegistryTree tree;
    tree.localMachine.EnsurePath("HARDWARE\\DESCRIPTION");
    const std::string before = platform::ExportRegFile(tree, platform::RegFormat::Regedit5);
    platform::HiveSet hives;
    const auto mounted = hives.Mount(tree, "HKEY_LOCAL_MACHINE\\SOFTWARE", file);
    if (!mounted.ok()) {
        Check(mounted.error().find(file.string()) != std::string::npos);
        Check(platform::ExportRegFile(tree, platform::RegFormat::Regedit5) == before);
        return 0;
    }
    // Nothing changed: nothing is written, not even a backup.
    Check(hives.Save(tree, Folder() / "backups", platform::Durability::Scratch).ok());
    Check(ReadAll(file) == input);
    Check(!std::filesystem::exists(Folder() / "backups"));

    // One new key: written, and read back with everything else.
    platform::RegKey* software = tree.localMachine.FindSubkey("SOFTWARE");
    software->EnsurePath("Scrubwell fuzz").SetValue({"v", platform::kRegDword, {1, 2, 3, 4}, {}});
    if (hives.Save(tree, Folder() / "backups", platform::Durability::Scratch).ok()) {
        auto reread = platform::ReadHive(file, "SOFTWARE");
        Check(reread.ok());
        const platform::RegKey* added = reread->FindPath("Scrubwell fuzz");
        Check(added && added->FindValue("v"));
    }
    std::error_code ec;
    std::filesystem::remove_all(Folder() / "backups", ec);
    return 0;
}
