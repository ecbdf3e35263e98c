// The program (engine/, scan/, cleanup/, ui/) reaches the host only through the platform's
// Windows door and its dialog framework: no host file system, no POSIX, no SDL, FreeType or
// pixman, and none of the rooms that exist to touch the host (the machine folder, the
// platform's host-file helpers, the display's presenters).
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

bool ForbiddenInclude(const std::string& header) {
    for (const char* exact : {"filesystem", "fstream", "unistd.h", "fcntl.h", "dirent.h",
                              "ft2build.h", "pixman.h", "png.h", "windows.h"}) {
        if (header == exact) return true;
    }
    for (const char* prefix : {"sys/", "SDL", "freetype", "fontconfig/", "pixman-1/"}) {
        if (StartsWith(header, prefix)) return true;
    }
    for (const char* room : {"platform/machine/", "platform/support/", "platform/display/"}) {
        if (StartsWith(header, room)) return true;
    }
    return false;
}

// The lines of `source` that reach the host, each as "line N: text".
std::vector<std::string> HostAccess(const std::string& source) {
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    static const std::regex call(R"(\b(std::filesystem|SDL_\w+|FT_\w+|pixman_\w+|FcConfig\w*)\b)");
    std::vector<std::string> found;
    std::istringstream lines(source);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string code = line.substr(0, line.find("//"));
        std::smatch m;
        const bool bad = (std::regex_search(code, m, include) && ForbiddenInclude(m[1].str())) ||
                         std::regex_search(code, call);
        if (bad) found.push_back("line " + std::to_string(number) + ": " + line);
    }
    return found;
}

TEST(LayeringCheckTest, CatchesHostAccessAndLetsTheDoorPass) {
    const std::string source = R"(#include <cstdint>
#include <filesystem>
#  include <sys/stat.h>
#include <SDL2/SDL.h>
#include "platform/win.h"
#include "platform/kernel/win_files.h"
#include "platform/framework/framework.h"
#include "platform/machine/machine.h"
#include "state/scan_state.h"
// std::filesystem in a comment is fine
auto n = std::filesystem::file_size("x");
int ok = win::GetLastError();
)";
    EXPECT_EQ(HostAccess(source), (std::vector<std::string>{
                                      "line 2: #include <filesystem>",
                                      "line 3: #  include <sys/stat.h>",
                                      "line 4: #include <SDL2/SDL.h>",
                                      "line 8: #include \"platform/machine/machine.h\"",
                                      "line 11: auto n = std::filesystem::file_size(\"x\");",
                                  }));
}

// Calls `visit` with each source file below `folder` of the checkout (its path relative to the
// checkout, its text); answers how many there were.
template <typename Visit> int ForEachSource(const std::string& folder, Visit visit) {
    const std::filesystem::path root = SCRUBWELL_SOURCE_DIR;
    const std::filesystem::path dir = root / folder;
    int files = 0;
    if (!std::filesystem::exists(dir)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp" && ext != ".inc") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        ++files;
        visit(entry.path().lexically_relative(root).string(), text.str());
    }
    return files;
}

TEST(LayeringTest, ProgramCodeReachesTheHostOnlyThroughThePlatform) {
    int files = 0;
    for (const char* folder : {"state", "engine", "scan", "cleanup", "ui"}) {
        files += ForEachSource(folder, [](const std::string& path, const std::string& text) {
            for (const std::string& found : HostAccess(text)) ADD_FAILURE() << path << " " << found;
        });
    }
    EXPECT_GT(files, 0) << "no program source found below " << SCRUBWELL_SOURCE_DIR;
}

// The program's subsystems, each a folder, and the arrows between them: an include from one
// folder of the program into another. The scan state is below everything; the arrows that run
// both ways are the ones the house names: the entry-point check and the cleanup call each other
// (the check cleans autostart entries; the cleanup checks the hosts file); the memory pass walks
// process files with the scan's walker, which the scan run calls; the main window starts the scan
// commands, and the scan and the cleanup ask their questions through the main window's message
// dialog. The start-up reads its command line through the one the tools share (cli/).
using Arrow = std::pair<std::string, std::string>;

const std::vector<Arrow>& AllowedArrows() {
    static const std::vector<Arrow> arrows = {
        {"engine", "state"}, {"engine", "cleanup"}, {"cleanup", "state"}, {"cleanup", "engine"},
        {"cleanup", "scan"}, {"cleanup", "ui"},     {"scan", "state"},    {"scan", "engine"},
        {"scan", "cleanup"}, {"scan", "ui"},        {"ui", "state"},      {"ui", "scan"},
        {"app", "state"},    {"app", "scan"},       {"app", "ui"},        {"app", "demo"},
        {"demo", "tools"},   {"demo", "engine"},    {"app", "cli"},
    };
    return arrows;
}

const std::vector<std::string>& Subsystems() {
    static const std::vector<std::string> folders = {"state", "engine", "scan", "cleanup",
                                                     "ui",    "app",    "demo"};
    return folders;
}

// The arrows `source` (a file of folder `from`) draws to other subsystems, as "from -> to".
std::vector<Arrow> ArrowsOf(const std::string& from, const std::string& source) {
    static const std::regex include(R"(^\s*#\s*include\s*"([a-z_]+)/)");
    std::vector<Arrow> arrows;
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string to = m[1].str();
        if (to == from || to == "platform" || to == "res" || to == "data") continue;
        arrows.emplace_back(from, to);
    }
    return arrows;
}

bool Allowed(const Arrow& arrow) {
    for (const Arrow& allowed : AllowedArrows()) {
        if (allowed == arrow) return true;
    }
    return false;
}

TEST(LayeringCheckTest, ArrowsAreReadFromIncludes) {
    const std::string source = "#include \"state/scan_state.h\"\n#include \"scan/walker.h\"\n"
                               "#include \"platform/win.h\"\n#include \"engine/pe_reader.h\"\n";
    EXPECT_EQ(ArrowsOf("engine", source),
              (std::vector<Arrow>{{"engine", "state"}, {"engine", "scan"}}));
    EXPECT_TRUE(Allowed({"engine", "state"}));
    EXPECT_FALSE(Allowed({"engine", "scan"}));
    EXPECT_FALSE(Allowed({"state", "scan"}));
}

TEST(LayeringTest, ArrowsBetweenSubsystemsRunOnlyTheNamedWays) {
    int files = 0;
    for (const std::string& folder : Subsystems()) {
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(SCRUBWELL_SOURCE_DIR) / folder)) << folder;
        files += ForEachSource(folder, [&](const std::string& path, const std::string& text) {
            for (const Arrow& arrow : ArrowsOf(folder, text)) {
                if (!Allowed(arrow)) {
                    ADD_FAILURE() << path << ": " << arrow.first << " -> " << arrow.second
                                  << " is not an arrow of the house";
                }
            }
        });
    }
    EXPECT_GT(files, 0);
}

} // namespace
