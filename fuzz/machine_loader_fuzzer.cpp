// machine.json as a machine folder may hold it, whatever its bytes: the reader must refuse
// bad text with a message naming the file, and what it accepts must come back unchanged
// through writing and reading again.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/machine/machine_json.h"

namespace {

// A machine folder with the directories the settings usually name, made once and removed
// when the fuzzer ends.
struct ScratchFolder {
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sw-fuzz-machine-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
        std::filesystem::create_directories(path / "drives/C/WINDOWS/system32");
        std::filesystem::create_directories(path / "drives/C/WINNT/system32");
        std::filesystem::create_directories(path / "drives/D");
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

const std::filesystem::path& Folder() {
    static const ScratchFolder folder;
    return folder.path;
}

[[noreturn]] void Fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto config = platform::ParseMachineJson(text, Folder());
    if (!config) {
        if (config.error().rfind("machine.json: ", 0) != 0) Fault("message without the file", config.error());
        return 0;
    }
    (void)platform::ValidateOnHost(*config);
    const std::string written = platform::WriteMachineJson(*config, Folder());
    const auto again = platform::ParseMachineJson(written, Folder());
    if (!again) Fault("written settings refused", again.error());
    if (platform::WriteMachineJson(*again, Folder()) != written) Fault("settings changed on the way", written);
    return 0;
}
