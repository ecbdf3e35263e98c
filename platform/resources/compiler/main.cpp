// The resource compiler: reads the resource script (dialog templates, bitmaps, icons) and
// writes a C++ file that holds every resource and installs the table at program start.
//
//   scrubwell-rc SCRIPT OUTPUT.cpp
//
// Script lines (# starts a comment; "..." is a string; styles are names joined by |):
//   bitmap NUMBER|NAME "file.bmp"          the file's header is dropped, as Windows stores it
//   icon NUMBER "file.ico"                  one RT_GROUP_ICON plus an RT_ICON per image
//   dialog NUMBER X Y WIDTH HEIGHT
//     style STYLES / exstyle STYLES / caption "TEXT" / font POINTS "FACE"
//     control ID CLASS "TEXT" X Y WIDTH HEIGHT STYLES [exstyle STYLES]
//   end
// Files are named relative to the script. A missing or malformed file stops the build with a
// message naming the script line.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/resources/compiler/script.h"

int main(int argc, char** argv) {
    using namespace platform::resources::compiler;
    if (argc != 3) {
        std::fprintf(stderr, "usage: scrubwell-rc SCRIPT OUTPUT.cpp\n");
        return 2;
    }
    std::string error;
    auto script = ParseScript(argv[1], &error);
    if (!script) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::string code;
    if (!EmitCpp(*script, &code, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::string temp = std::string(argv[2]) + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << code;
        if (!out) {
            std::fprintf(stderr, "%s: cannot write\n", argv[2]);
            return 1;
        }
    }
    std::filesystem::rename(temp, argv[2]);
    return 0;
}
