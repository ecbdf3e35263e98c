// Which free font stands in for a Windows face. Windows programs name faces the machine has
// ("MS Sans Serif", "Arial", "System"); the distribution has metric-compatible free faces
// instead. A stand-in is a fontconfig family plus, for the raster faces of Windows, the cell
// height those faces have per pixel of character height, so that a dialog in "MS Sans Serif"
// 8 point gets the 13-pixel cell and the dialog units it has on Windows.
#pragma once

#include <string>

namespace platform::gdi {

struct FaceChoice {
    std::string family;     // fontconfig family
    std::string file;       // font file and face index fontconfig found for it
    int index = 0;
    double cellPerEm = 0;   // 0: the font's own (usWinAscent + usWinDescent) / unitsPerEm
    bool fixedPitch = false;
};

// The stand-in for a face at a weight (>= 600 is bold) and slant; empty `file` when fontconfig
// knows no font at all.
FaceChoice ChooseFace(const char* windowsFace, bool bold, bool italic);

// What fontconfig itself answers for a family, weight and slant (ChooseFace spares asking it
// for the stand-ins' own files); false when it knows no font.
bool FindFontconfigFile(const std::string& family, bool bold, bool italic, std::string& file, int& index);

} // namespace platform::gdi
