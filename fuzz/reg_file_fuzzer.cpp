// The .reg reader on arbitrary bytes. Beyond not crashing it holds the reader to its promises:
// a refused file leaves the tree unchanged and names its line; an accepted one survives a
// round trip through the 5.00 edition unchanged, and the REGEDIT4 edition reads back too.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/registry/reg_file.h"

namespace {

platform::RegistryTree StartingTree() {
    platform::RegistryTree tree;
    platform::RegKey& run =
        tree.localMachine.EnsurePath("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    run.SetValue({"Updater", platform::kRegSz, {'a', '.', 'e', 'x', 'e', 0}, {}});
    tree.localMachine.EnsurePath("SYSTEM\\ControlSet001\\Services\\abc\\Enum");
    return tree;
}

std::span<const std::uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void Check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::RegFormat;
    platform::RegistryTree tree = StartingTree();
    const std::string before = platform::ExportRegFile(tree, RegFormat::Regedit5);
    const auto result = platform::ImportRegFile(tree, {data, size});
    if (!result.ok()) {
        Check(result.error().rfind("line ", 0) == 0);
        Check(platform::ExportRegFile(tree, RegFormat::Regedit5) == before);
        return 0;
    }
    const std::string exported = platform::ExportRegFile(tree, RegFormat::Regedit5);
    platform::RegistryTree copy;
    Check(platform::ImportRegFile(copy, AsBytes(exported)).ok());
    Check(platform::SameContent(copy, tree));
    Check(platform::ExportRegFile(copy, RegFormat::Regedit5) == exported);

    platform::RegistryTree single;
    Check(platform::ImportRegFile(single, AsBytes(platform::ExportRegFile(tree, RegFormat::Regedit4))).ok());
    return 0;
}
