#include "platform/gdi/font_map.h"

#include <fontconfig/fontconfig.h>

#include <unistd.h>

#include <cstring>
#include <map>
#include <strings.h>
#include <tuple>

namespace platform::gdi {

namespace {

struct StandIn {
    const char* windowsFace;
    const char* family;
    double cellPerEm;
    bool fixedPitch;
};

// MS Sans Serif is a raster face: at 8 point (11 pixels of character height at 96 DPI) its cell
// is 13 pixels high, 11 ascent and 2 descent, and its letters A-Z a-z average 6 pixels, which
// makes the dialog units of every Windows dialog in that font. Liberation Sans, Arial's metric
// twin, at that character height averages the same 6 pixels; only its cell is shorter, so the
// stand-in keeps the raster face's 13/11 cell. The system font is a bold raster face with a
// 16-pixel cell of which 3 are internal leading.
constexpr StandIn kStandIns[] = {
    {"MS Sans Serif", "Liberation Sans", 13.0 / 11.0, false},
    {"MS Shell Dlg", "Liberation Sans", 13.0 / 11.0, false},
    {"MS Shell Dlg 2", "Liberation Sans", 13.0 / 11.0, false},
    {"Microsoft Sans Serif", "Liberation Sans", 13.0 / 11.0, false},
    {"System", "Liberation Sans", 16.0 / 13.0, false},
    {"Arial", "Liberation Sans", 0, false},
    {"Helvetica", "Liberation Sans", 0, false},
    {"Times New Roman", "Liberation Serif", 0, false},
    {"Times", "Liberation Serif", 0, false},
    {"Courier New", "Liberation Mono", 0, true},
    {"Courier", "Liberation Mono", 0, true},
    {"Fixedsys", "Liberation Mono", 0, true},
    {"Terminal", "Liberation Mono", 0, true},
};

const StandIn* FindStandIn(const char* face) {
    for (const StandIn& s : kStandIns) {
        if (strcasecmp(s.windowsFace, face) == 0) return &s;
    }
    return nullptr;
}

// The stand-in families come from fonts-liberation2, which the package depends on. Where that
// package put them, their files are found by name: loading fontconfig's configuration reads and
// parses some seventy files, a good part of a start-up that needs no other font. Elsewhere
// (another distribution, the fonts missing) fontconfig is asked as for any family.
constexpr const char* kLiberationFolder = "/usr/share/fonts/truetype/liberation2/";

bool FindLiberationFile(const std::string& family, bool bold, bool italic, std::string& file) {
    static constexpr const char* kFamilies[] = {"Liberation Sans", "Liberation Serif", "Liberation Mono"};
    bool known = false;
    for (const char* f : kFamilies) known = known || family == f;
    if (!known) return false;
    std::string name = kLiberationFolder;
    for (char c : family) {
        if (c != ' ') name += c;
    }
    name += bold ? (italic ? "-BoldItalic.ttf" : "-Bold.ttf") : (italic ? "-Italic.ttf" : "-Regular.ttf");
    if (::access(name.c_str(), R_OK) != 0) return false;
    file = std::move(name);
    return true;
}

} // namespace

bool FindFontconfigFile(const std::string& family, bool bold, bool italic, std::string& file, int& index) {
    static const bool ready = FcInit() == FcTrue;
    if (!ready) return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* path = nullptr;
    bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
    if (found) {
        file = reinterpret_cast<const char*>(path);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    }
    FcPatternDestroy(match);
    return found;
}

FaceChoice ChooseFace(const char* windowsFace, bool bold, bool italic) {
    const char* face = windowsFace && *windowsFace ? windowsFace : "Arial";
    const StandIn* standIn = FindStandIn(face);
    FaceChoice choice;
    choice.family = standIn ? standIn->family : face;
    choice.cellPerEm = standIn ? standIn->cellPerEm : 0;
    choice.fixedPitch = standIn && standIn->fixedPitch;

    // fontconfig is asked once per family and style.
    static std::map<std::tuple<std::string, bool, bool>, std::pair<std::string, int>> cache;
    const auto key = std::make_tuple(choice.family, bold, italic);
    auto it = cache.find(key);
    if (it == cache.end()) {
        std::pair<std::string, int> found{"", 0};
        if (!FindLiberationFile(choice.family, bold, italic, found.first))
            FindFontconfigFile(choice.family, bold, italic, found.first, found.second);
        it = cache.emplace(key, found).first;
    }
    choice.file = it->second.first;
    choice.index = it->second.second;
    return choice;
}

} // namespace platform::gdi

// fontconfig keeps blocks of its parsed configuration that nothing points at any more (a
// three-line program that only matches a font shows it under the leak checker), and libdbus a
// buffer of the connection the SDL desktop window opens. They are those libraries', made once
// per process; the leak checker of sanitizer builds is told so here (one list per process).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
// ...and keeps quiet about having used it: what the program says on standard error is the tests'.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
