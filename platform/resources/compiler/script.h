// The resource script in memory, its parser and the C++ emitter.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::resources::compiler {

// A bitmap or icon statement. Icons always carry an id, while bitmaps use id only when name is
// empty.
struct ImageResource {
    bool icon = false;
    std::uint16_t id = 0;
    std::string name; // empty: by number
    // Already joined to the script's directory by ParseScript.
    std::filesystem::path file;
    // Script line number of the statement.
    int line = 0;
};

struct ControlSpec {
    std::uint16_t id = 0;
    std::string className, text;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::uint32_t style = 0, exStyle = 0;
};

// Holds a dialog statement and the lines up to its end; controls keep script order.
struct DialogSpec {
    std::uint16_t id = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::uint32_t style = 0, exStyle = 0;
    std::string caption, fontFace;
    int pointSize = 0;
    std::vector<ControlSpec> controls;
};

struct Script {
    std::filesystem::path path;
    std::vector<ImageResource> images;
    std::vector<DialogSpec> dialogs;
};

// Gives nullopt, with *error set to path:line: reason, at the first bad line.
std::optional<Script> ParseScript(const std::filesystem::path& path, std::string* error);
bool EmitCpp(const Script& script, std::string* code, std::string* error);

} // namespace platform::resources::compiler
