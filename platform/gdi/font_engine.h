// A font at one size, ready to measure and draw: a FreeType face at the pixel size the
// LOGFONTA asks for, its Windows-style metrics, and its rendered glyphs (grayscale masks),
// made once per character. Text is single-byte ANSI (Windows-1252).
#pragma once

#include <pixman.h>

#include <array>
#include <memory>
#include <string>

#include "platform/gdi/gdi_types.h"

namespace platform::gdi {

struct Glyph {
    int advance = 0;
    int left = 0;  // from the pen position to the mask's left edge
    int top = 0;   // from the baseline up to the mask's top edge
    pixman_image_t* mask = nullptr; // a8; null for a blank glyph
};

class FontInstance {
  public:
    ~FontInstance();
    const win::TEXTMETRICA& metrics() const { return metrics_; }
    // The glyph of an ANSI character (made on first use).
    const Glyph& GlyphOf(unsigned char c);
    int Advance(unsigned char c) { return GlyphOf(c).advance; }
    // Sum of the advances.
    int Width(const char* text, int length);
    bool underline() const { return underline_; }
    bool strikeOut() const { return strikeOut_; }
    // Line position below the baseline and thickness, in pixels.
    int underlinePosition() const { return underlinePos_; }
    int lineThickness() const { return lineThickness_; }
    // Above the baseline.
    int strikePosition() const { return strikePos_; }

  private:
    friend std::shared_ptr<FontInstance> MakeFontInstance(const win::LOGFONTA&);
    FontInstance() = default;
    void ComputeMetrics(const win::LOGFONTA& lf, double cellPerEm, bool fixedPitch);
    int LoadAdvance(unsigned char c);
    bool LoadGlyph(unsigned char c);

    struct Face;
    std::unique_ptr<Face> face_;
    win::TEXTMETRICA metrics_{};
    std::array<Glyph, 256> glyphs_{};
    std::array<bool, 256> made_{};
    bool emboldenSynth_ = false;
    bool obliqueSynth_ = false;
    bool underline_ = false;
    bool strikeOut_ = false;
    int underlinePos_ = 1;
    int lineThickness_ = 1;
    int strikePos_ = 3;
};

// The instance for a LOGFONTA (cached: equal requests share one instance). Never null: when
// no font file can be found, an instance with metrics and blank glyphs stands in.
std::shared_ptr<FontInstance> FontFor(const win::LOGFONTA& lf);

} // namespace platform::gdi
