/*
 * Builds font instances on FreeType. MakeFontInstance picks a face file through ChooseFace, opens
 * it, and decides whether bold or italic must be synthesized; ComputeMetrics then derives the
 * TEXTMETRICA values, the underline and strike-out geometry, and the pixel size set on the face.
 * FontFor keys a process-wide cache on the LOGFONTA bytes with the face name lowercased, so equal
 * requests share one instance. GlyphOf renders each ANSI character at most once into an 8-bit
 * pixman mask, kept with its advance and bearings until the instance is destroyed. When no face
 * opens, the metrics come from fixed design values and the glyphs stay empty.
 */
#include "platform/gdi/font_engine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "platform/gdi/ansi.h"
#include "platform/gdi/font_map.h"

namespace platform::gdi {

struct FontInstance::Face {
    FT_Face ft = nullptr;
    ~Face() {
        if (ft) FT_Done_Face(ft);
    }
};

namespace {

FT_Library Library() {
    // The FreeType library is created once, on first use; a failed init leaves it null, which
    // MakeFontInstance checks before opening a face.
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return library;
}

// Weights of the letters and the space in the average character width that Windows reports
// for a TrueType face (the OS/2 table's classic xAvgCharWidth formula): a-z, then space.
constexpr int kLetterWeights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6,  35, 20,
                                    56, 56, 17, 4,  49, 56,  71, 31, 10, 18, 3,  18, 2};
constexpr int kSpaceWeight = 166;

int Round(double v) { return static_cast<int>(std::lround(v)); }

} // namespace

FontInstance::~FontInstance() {
    for (Glyph& g : glyphs_) {
        if (g.mask) pixman_image_unref(g.mask);
    }
}

bool FontInstance::LoadGlyph(unsigned char c) {
    FT_Face ft = face_ ? face_->ft : nullptr;
    if (!ft || c < 0x20) return false; // control characters show nothing and take no room
    // Characters are mapped from the ANSI code page to Unicode before the character-map lookup.
    const FT_UInt index = FT_Get_Char_Index(ft, UnicodeOfAnsi(c));
    if (FT_Load_Glyph(ft, index, FT_LOAD_DEFAULT) != 0) return false;
    // Slant and weight are synthesized on the loaded glyph, so both LoadAdvance and GlyphOf see
    // their effect.
    if (obliqueSynth_) FT_GlyphSlot_Oblique(ft->glyph);
    if (emboldenSynth_) FT_GlyphSlot_Embolden(ft->glyph);
    return true;
}

int FontInstance::LoadAdvance(unsigned char c) {
    if (!LoadGlyph(c)) return 0;
    // Hinted advances are whole pixels, as GDI's are.
    return static_cast<int>((face_->ft->glyph->advance.x + 32) >> 6);
}

const Glyph& FontInstance::GlyphOf(unsigned char c) {
    Glyph& g = glyphs_[c];
    // made_ marks a character as tried even when loading or rendering fails, so a failed glyph is
    // not retried.
    if (made_[c]) return g;
    made_[c] = true;
    if (!LoadGlyph(c)) return g;
    FT_GlyphSlot slot = face_->ft->glyph;
    // Same rounding as LoadAdvance: an advance of 575 in 26.6 units becomes (575 + 32) >> 6 = 9
    // pixels.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    // Only 8-bit gray bitmaps are copied; an empty glyph such as the space keeps its advance but
    // gets no mask.
    if (bm.width == 0 || bm.rows == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
    const int w = static_cast<int>(bm.width);
    const int h = static_cast<int>(bm.rows);
    g.mask = pixman_image_create_bits(PIXMAN_a8, w, h, nullptr, 0);
    if (!g.mask) return g;
    auto* dst = reinterpret_cast<std::uint8_t*>(pixman_image_get_data(g.mask));
    const int dstStride = pixman_image_get_stride(g.mask);
    for (int y = 0; y < h; ++y) {
        // Rows are copied one at a time because pixman's stride and FreeType's pitch may differ.
        std::memcpy(dst + static_cast<std::ptrdiff_t>(y) * dstStride,
                    bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch, static_cast<std::size_t>(w));
    }
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    return g;
}

int FontInstance::Width(const char* text, int length) {
    int width = 0;
    for (int i = 0; i < length; ++i) width += Advance(static_cast<unsigned char>(text[i]));
    return width;
}

void FontInstance::ComputeMetrics(const win::LOGFONTA& lf, double cellPerEm, bool fixedPitch) {
    FT_Face ft = face_ ? face_->ft : nullptr;
    // Vertical design metrics: the Windows ascent and descent of the OS/2 table when there is
    // one, which is what GDI measures a TrueType cell with.
    double upem = 2048, winAscent = 1854, winDescent = 434, lineGap = 67, hheaHeight = 2288;
    // Without a face, the literal design values above are used unchanged.
    if (ft) {
        upem = ft->units_per_EM ? ft->units_per_EM : 2048;
        winAscent = ft->ascender;
        winDescent = -ft->descender;
        hheaHeight = ft->ascender - ft->descender;
        lineGap = std::max(0, ft->height - (ft->ascender - ft->descender));
        // FreeType marks an OS/2 table it could not load with version 0xFFFF; the hhea values are
        // kept then.
        if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
            winAscent = os2->usWinAscent;
            winDescent = os2->usWinDescent;
        }
    }
    const double cellDesign = std::max(1.0, winAscent + winDescent);
    // A non-positive cellPerEm from the face choice is derived from the design cell: with the
    // literal values, (1854 + 434) / 2048 ≈ 1.117.
    if (cellPerEm <= 0) cellPerEm = cellDesign / upem;

    // A negative lfHeight asks for that em size in pixels, a positive one asks for the cell height
    // (so it is divided by cellPerEm), and 0 keeps a 12-pixel em. Example: lfHeight 20 with
    // cellPerEm 1.117 gives an em of about 17.9.
    double em = 12;
    if (lf.lfHeight < 0) em = -static_cast<double>(lf.lfHeight);
    if (lf.lfHeight > 0) em = lf.lfHeight / cellPerEm;
    em = std::clamp(em, 1.0, 2000.0);
    const int cell = std::max(1, Round(em * cellPerEm));
    // The ascent is the face's share of the cell: a cell of 20 with 1854 of 2288 design units
    // gives 16.
    const int ascent = Round(cell * winAscent / cellDesign);

    // Sizing at 72 dpi makes one point one pixel; the em is passed in 26.6 units.
    if (ft) FT_Set_Char_Size(ft, Round(em * 64), Round(em * 64), 72, 72);
    int average = 0;
    if (ft) {
        long sum = static_cast<long>(kSpaceWeight) * LoadAdvance(' ');
        for (int i = 0; i < 26; ++i) sum += static_cast<long>(kLetterWeights[i]) * LoadAdvance(static_cast<unsigned char>('a' + i));
        // The weighted sum is divided by 1000, rounded by adding 500 first.
        average = static_cast<int>((sum + 500) / 1000);
        if (lf.lfWidth > 0 && average > 0) {
            // A requested average width stretches or narrows the glyphs.
            const double emX = em * lf.lfWidth / average;
            FT_Set_Char_Size(ft, Round(emX * 64), Round(em * 64), 72, 72);
            average = lf.lfWidth;
        }
    } else {
        // Without a face, the average is estimated as 0.45 em, and never less than one pixel.
        average = std::max(1, Round(em * 0.45));
    }

    win::TEXTMETRICA& m = metrics_;
    m = {};
    m.tmHeight = cell;
    m.tmAscent = ascent;
    m.tmDescent = cell - ascent;
    // Internal leading is the part of the cell above the em: a cell of 20 with an em of 18 gives
    // 2.
    m.tmInternalLeading = std::max(0, cell - Round(em));
    // External leading is the hhea line gap minus the part the Windows cell already covers beyond
    // the hhea height, scaled to pixels and never negative.
    m.tmExternalLeading = std::max(0, Round((lineGap - (cellDesign - hheaHeight)) * em / upem));
    m.tmAveCharWidth = average;
    m.tmMaxCharWidth = ft ? std::max(average, Round(ft->max_advance_width * em / upem)) : average * 2;
    m.tmWeight = lf.lfWeight == 0 ? win::FW_NORMAL : lf.lfWeight;
    m.tmDigitizedAspectX = 96;
    m.tmDigitizedAspectY = 96;
    m.tmFirstChar = 0x20;
    m.tmLastChar = 0xFF;
    m.tmDefaultChar = 0x1F;
    m.tmBreakChar = 0x20;
    m.tmItalic = lf.lfItalic ? 1 : 0;
    m.tmUnderlined = lf.lfUnderline ? 1 : 0;
    m.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    // TMPF_FIXED_PITCH set means variable pitch: the bit's name says the opposite of its meaning.
    m.tmPitchAndFamily = static_cast<win::BYTE>((fixedPitch ? 0 : win::TMPF_FIXED_PITCH) |
                                                win::TMPF_VECTOR | win::TMPF_TRUETYPE |
                                                (fixedPitch ? win::FF_MODERN : win::FF_SWISS));
    m.tmCharSet = win::ANSI_CHARSET;

    underline_ = lf.lfUnderline != 0;
    strikeOut_ = lf.lfStrikeOut != 0;
    lineThickness_ = std::max(1, Round(em / 14));
    // The underline sits about a tenth of an em below the baseline, but stays inside the descent
    // with room for its thickness, and is at least one pixel.
    underlinePos_ = std::max(1, std::min(m.tmDescent - lineThickness_, Round(em / 10)));
    strikePos_ = std::max(1, Round(ascent * 0.3));
}

std::shared_ptr<FontInstance> MakeFontInstance(const win::LOGFONTA& lf) {
    char face[win::LF_FACESIZE + 1] = {};
    // The buffer is one byte longer and zero-filled, so the face name is terminated even when
    // lfFaceName fills every byte.
    std::memcpy(face, lf.lfFaceName, win::LF_FACESIZE);
    // Weights from FW_SEMIBOLD upward count as bold, both for choosing a face and for synthesizing
    // one.
    const bool bold = lf.lfWeight >= win::FW_SEMIBOLD;
    const bool italic = lf.lfItalic != 0;
    const FaceChoice choice = ChooseFace(face, bold, italic);
    std::shared_ptr<FontInstance> inst(new FontInstance());
    inst->face_ = std::make_unique<FontInstance::Face>();
    if (!choice.file.empty() && Library()) {
        FT_Face ft = nullptr;
        if (FT_New_Face(Library(), choice.file.c_str(), choice.index, &ft) == 0) inst->face_->ft = ft;
    }
    if (FT_Face ft = inst->face_->ft) {
        // Bold or italic is synthesized only when the opened face lacks the requested style.
        inst->emboldenSynth_ = bold && !(ft->style_flags & FT_STYLE_FLAG_BOLD);
        inst->obliqueSynth_ = italic && !(ft->style_flags & FT_STYLE_FLAG_ITALIC);
    }
    inst->ComputeMetrics(lf, choice.cellPerEm, choice.fixedPitch);
    return inst;
}

std::shared_ptr<FontInstance> FontFor(const win::LOGFONTA& lf) {
    // Equal requests share an instance; the face name counts without regard to case.
    win::LOGFONTA key = lf;
    bool ended = false;
    // Bytes after the first NUL are zeroed too, so leftover characters past the name do not split
    // the cache.
    for (char& ch : key.lfFaceName) {
        ended = ended || ch == 0;
        ch = ended ? 0 : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    // The whole struct's bytes form the key, so every field must match for a cache hit.
    std::string bytes(reinterpret_cast<const char*>(&key), sizeof(key));
    // Nothing is ever removed from the cache, so each distinct request keeps its instance alive.
    static std::map<std::string, std::shared_ptr<FontInstance>> cache;
    auto it = cache.find(bytes);
    if (it != cache.end()) return it->second;
    auto inst = MakeFontInstance(lf);
    cache.emplace(std::move(bytes), inst);
    return inst;
}

} // namespace platform::gdi
