// Drawing and measuring runs of text in a DC: the pieces TextOutA, TabbedTextOutA and
// DrawTextA are made of.
#pragma once

#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/font_engine.h"

namespace platform::gdi {

// The instance of the font selected into the DC.
FontInstance& FontOf(DcObject& dc);

// Draws `length` characters with the top-left corner of the first cell at logical (x, y):
// in OPAQUE mode the cells are filled with the background colour first; then the glyphs in the
// text colour, the font's underline and strike-out, and a line under character `mark`
// (a "&x" prefix; -1 for none). Nothing is drawn outside `limit` (logical) when given.
void PaintRun(DcObject& dc, FontInstance& font, int x, int y, const char* text, int length,
              int mark, const win::RECT* limit);

// Tab stops: `count` 0 (or no array) means every `defaultWidth` pixels; 1 means every
// stops[0] pixels; more are positions. Positions are measured from `origin`.
struct TabStops {
    int count = 0;
    const win::INT* stops = nullptr;
    int origin = 0;
    int defaultWidth = 8;
    // The first stop after x (x and the result in the same coordinates as origin).
    int Next(int x) const;
};

// A piece of text between tabs and where it starts.
struct TabPiece {
    int start = 0;
    int length = 0;
    int x = 0;
};
// Lays out text starting at x with tabs jumping to the stops; returns the pieces and sets
// `end` to where the text ends.
std::vector<TabPiece> LayOutTabs(FontInstance& font, const char* text, int length, int x,
                                 const TabStops& tabs, int& end);

} // namespace platform::gdi
