// The program (engine/, scan/, cleanup/, ui/) reaches the host only through the platform's
// Windows door and its dialog framework: no host file system, no POSIX, no SDL, FreeType or
// pixman, and none of the rooms that exist to touch the host (the machine folder, the
// platform's host-file helpers, the display's presenters).
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool ForbiddenInclude(const std::string& header) {
    for (const char* exact : {"filesystem", "fstream", "unistd.h", "fcntl.h", "dirent.h", "ft2build.h",
                              "pixman.h", "png.h", "windows.h"}) {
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
#include "scan/scan_state.h"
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

TEST(LayeringTest, ProgramCodeReachesTheHostOnlyThroughThePlatform) {
    const char* root = SCRUBWELL_SOURCE_DIR;
    int files = 0;
    for (const char* folder : {"engine", "scan", "cleanup", "ui"}) {
        const std::filesystem::path dir = std::filesystem::path(root) / folder;
        if (!std::filesystem::exists(dir)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp" && ext != ".inc") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            ++files;
            for (const std::string& found : HostAccess(text.str())) {
                ADD_FAILURE() << entry.path().lexically_relative(root).string() << " " << found;
            }
        }
    }
    EXPECT_GT(files, 0) << "no program source found below " << root;
}

} // namespace
