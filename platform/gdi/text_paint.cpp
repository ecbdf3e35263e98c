#include "platform/gdi/text_paint.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gdi/font_object.h"
#include "platform/gdi/win_gdi.h"

namespace platform::gdi {

namespace {
// The glyph masks in pixman's own cache, for composing a run in one call. Process-wide, as the
// font instances are.
pixman_glyph_cache_t* GlyphCache() {
    static pixman_glyph_cache_t* cache = pixman_glyph_cache_create();
    return cache;
}
} // namespace

FontInstance& FontOf(DcObject& dc) {
    // The instance lives in the font cache for the whole process, so a reference stays good.
    auto* font = LookupAs<FontObject>(dc.state.font);
    if (!font) font = LookupAs<FontObject>(win::GetStockObject(win::SYSTEM_FONT));
    return *FontFor(font->logfont);
}

void PaintRun(DcObject& dc, FontInstance& font, int x, int y, const char* text, int length,
              int mark, const win::RECT* limit) {
    if (length <= 0) return;
    const win::TEXTMETRICA& m = font.metrics();
    const int width = font.Width(text, length);
    const win::POINT at = ToSurface(dc, x, y);
    Region bound(at.x - m.tmHeight, at.y - m.tmHeight, at.x + width + 2 * m.tmHeight,
                 at.y + 2 * m.tmHeight);
    if (limit) bound.Intersect(ToSurface(dc, *limit));
    if (bound.IsEmpty()) return;

    if (dc.state.bkMode == win::OPAQUE) {
        FillArea(dc, Region(at.x, at.y, at.x + width, at.y + m.tmHeight).Intersect(bound),
                 dc.state.bkColor);
    }
    const win::COLORREF c = dc.state.textColor;
    const pixman_color_t color{static_cast<std::uint16_t>(win::GetRValue(c) * 257),
                               static_cast<std::uint16_t>(win::GetGValue(c) * 257),
                               static_cast<std::uint16_t>(win::GetBValue(c) * 257), 0xFFFF};
    pixman_image_t* ink = pixman_image_create_solid_fill(&color);
    const int baseline = at.y + m.tmAscent;
    WithClip(dc, bound, [&](const Target& t) {
        // One composite call for the whole run: each glyph is still laid OVER the target on its
        // own, exactly as a call per glyph would, but pixman sets the operation up once. A label
        // repaints for every file of a scan, and the set-up was most of its cost.
        pixman_glyph_cache_t* cache = GlyphCache();
        pixman_glyph_cache_freeze(cache);
        std::vector<pixman_glyph_t> placed;
        placed.reserve(static_cast<std::size_t>(length));
        int pen = at.x;
        for (int i = 0; i < length; ++i) {
            const unsigned char code = static_cast<unsigned char>(text[i]);
            const Glyph& g = font.GlyphOf(code);
            if (g.mask) {
                // Keys: the font instance (it lives as long as the process) and the character.
                void* glyphKey = reinterpret_cast<void*>(static_cast<std::uintptr_t>(code) + 1);
                const void* cached = pixman_glyph_cache_lookup(cache, &font, glyphKey);
                // The origin given is where the pen on the baseline lies within the mask.
                if (!cached) cached = pixman_glyph_cache_insert(cache, &font, glyphKey, -g.left, g.top, g.mask);
                if (cached) placed.push_back(pixman_glyph_t{pen, baseline, cached});
            }
            pen += g.advance;
        }
        pixman_composite_glyphs_no_mask(PIXMAN_OP_OVER, ink, t.image, 0, 0, 0, 0, cache,
                                        static_cast<int>(placed.size()), placed.data());
        pixman_glyph_cache_thaw(cache);
    });
    pixman_image_unref(ink);

    // Lines in the text colour: the whole run for an underlined or struck-out font, one
    // character for a prefix mark.
    Region lines;
    const int thick = font.lineThickness();
    const int under = baseline + font.underlinePosition();
    if (font.underline()) lines.Union(win::RECT{at.x, under, at.x + width, under + thick});
    if (font.strikeOut()) {
        const int strike = baseline - font.strikePosition();
        lines.Union(win::RECT{at.x, strike, at.x + width, strike + thick});
    }
    if (mark >= 0 && mark < length) {
        const int left = at.x + font.Width(text, mark);
        const int right = left + font.Advance(static_cast<unsigned char>(text[mark]));
        lines.Union(win::RECT{left, under, right, under + thick});
    }
    if (!lines.IsEmpty()) FillArea(dc, lines.Intersect(bound), c);
}

int TabStops::Next(int x) const {
    const int rel = x - origin;
    if (count <= 1) {
        int step = count == 1 && stops ? std::abs(stops[0]) : defaultWidth;
        if (step <= 0) step = defaultWidth > 0 ? defaultWidth : 1;
        return origin + (rel / step + 1) * step;
    }
    for (int i = 0; i < count; ++i) {
        const int stop = std::abs(stops[i]);
        if (stop > rel) return origin + stop;
    }
    // Past the last stop a tab is as wide as a default tab from there.
    const int step = defaultWidth > 0 ? defaultWidth : 1;
    return origin + (rel / step + 1) * step;
}

std::vector<TabPiece> LayOutTabs(FontInstance& font, const char* text, int length, int x,
                                 const TabStops& tabs, int& end) {
    std::vector<TabPiece> pieces;
    int start = 0;
    for (int i = 0; i <= length; ++i) {
        if (i < length && text[i] != '\t') continue;
        pieces.push_back({start, i - start, x});
        x += font.Width(text + start, i - start);
        if (i < length) x = tabs.Next(x);
        start = i + 1;
    }
    end = x;
    return pieces;
}

} // namespace platform::gdi
