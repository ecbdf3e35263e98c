// Helpers of the hive tests: a scratch folder, the test hives of data/hives, a hive made from
// `minimal` with given contents, and the output of hivex's own tools.
#pragma once

#include "platform/registry/hive_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace platform::testing {

class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sw-hive-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

inline std::filesystem::path TestHive(const std::string& name) {
    return std::filesystem::path(SCRUBWELL_SOURCE_DIR) / "tests/platform/registry/data/hives" / name;
}

// A writable copy of a test hive.
inline std::filesystem::path CopyHive(const std::string& name, const std::filesystem::path& to) {
    std::filesystem::copy_file(TestHive(name), to, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(to, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    return to;
}

// A hive file made from `minimal` holding what `contents` holds.
inline void MakeHive(const std::filesystem::path& file, const RegKey& contents) {
    CopyHive("minimal", file);
    auto empty = ReadHive(file);
    ASSERT_TRUE(empty.ok()) << empty.error();
    const Result<void> written = WriteHiveChanges(file, *empty, contents, Durability::Scratch);
    ASSERT_TRUE(written.ok()) << written.error();
}

// What a shell command prints on its standard output.
inline std::string CommandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    ::pclose(pipe);
    return out;
}

inline std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

} // namespace platform::testing
