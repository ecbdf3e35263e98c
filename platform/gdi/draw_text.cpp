// DrawTextA: lines, word breaks, tabs, "&" prefixes, alignment and DT_CALCRECT.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/text_paint.h"
#include "platform/gdi/win_gdi.h"

namespace platform::gdi {
namespace {

// One line to paint: its text with the prefixes removed, plus where the underlined character sits
// in that text.
struct Line {
    std::string text;
    int mark = -1; // character to underline ("&x"), or -1
};

// Removes the "&" prefixes of a line: "&&" stands for "&", "&x" shows x underlined.
Line StripPrefixes(const char* s, int n, bool prefixes, bool showMark) {
    Line line;
    if (!prefixes) {
        line.text.assign(s, static_cast<std::size_t>(n));
        return line;
    }
    for (int i = 0; i < n; ++i) {
        if (s[i] != '&') {
            line.text.push_back(s[i]);
            continue;
        }
        if (++i >= n) break; // a lone "&" at the end shows nothing
        // mark counts characters in the stripped text, and a later "&x" replaces an earlier one.
        // Example: "&File" gives text "File" with mark 0; with showMark false the letter still
        // shows, just without an underline.
        if (s[i] != '&' && showMark) line.mark = static_cast<int>(line.text.size());
        line.text.push_back(s[i]);
    }
    return line;
}

// The lines of the text: at CR LF, LF or CR unless the text is one line.
std::vector<Line> SplitLines(const char* s, int n, bool singleLine, bool prefixes, bool showMark) {
    std::vector<Line> lines;
    int start = 0;
    // Letting i reach n emits the final line even when the text has no trailing break, so an empty
    // text still gives one empty line.
    for (int i = 0; i <= n; ++i) {
        const bool end = i == n;
        const bool brk = !end && (s[i] == '\n' || s[i] == '\r');
        if (!end && (!brk || singleLine)) continue;
        lines.push_back(StripPrefixes(s + start, i - start, prefixes, showMark));
        // A CR followed by LF counts as one break.
        if (!end && s[i] == '\r' && i + 1 < n && s[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // In single-line mode no break ends a piece, so exactly one line was produced and front() is
    // valid.
    if (singleLine) {
        // One line: line breaks are not characters to show.
        std::string& t = lines.front().text;
        t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == '\r' || c == '\n'; }), t.end());
    }
    return lines;
}

int Measure(FontInstance& font, const std::string& text, const TabStops* tabs) {
    if (!tabs) return font.Width(text.data(), static_cast<int>(text.size()));
    // With tabs, the width is where LayOutTabs ends the line when it is laid out from x = 0.
    int end = 0;
    LayOutTabs(font, text.data(), static_cast<int>(text.size()), 0, *tabs, end);
    return end;
}

// Breaks a line between words so that each piece fits `width`; a word wider than that gets a
// line of its own. The blanks at a break are dropped.
void BreakWords(FontInstance& font, const Line& line, int width, const TabStops* tabs,
                std::vector<Line>& out) {
    const std::string& t = line.text;
    std::size_t start = 0;
    do {
        // Take words while they fit; the first word always goes, fitting or not.
        std::size_t fit = start;
        std::size_t i = start;
        while (i < t.size()) {
            std::size_t wordEnd = t.find(' ', i);
            if (wordEnd == std::string::npos) wordEnd = t.size();
            // The candidate runs from the piece's start to the end of this word, blanks included,
            // so the measured width covers the whole piece.
            if (fit > start && Measure(font, t.substr(start, wordEnd - start), tabs) > width) break;
            fit = wordEnd;
            i = wordEnd;
            while (i < t.size() && t[i] == ' ') ++i;
        }
        Line piece;
        piece.text = t.substr(start, fit - start);
        // The underline mark moves with its piece and is rebased to the piece's start; a mark on a
        // dropped blank is lost.
        if (line.mark >= static_cast<int>(start) && line.mark < static_cast<int>(fit)) {
            piece.mark = line.mark - static_cast<int>(start);
        }
        out.push_back(std::move(piece));
        start = fit;
        while (start < t.size() && t[start] == ' ') ++start;
    } while (start < t.size());
}

} // namespace
} // namespace platform::gdi

namespace win {

using namespace platform::gdi;

int DrawTextA(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format) {
    DcObject* dc = LookupDc(hdc);
    // A null text is allowed only with length 0; a negative length means the text is
    // NUL-terminated.
    if (!dc || !rect || (!text && length != 0)) return 0;
    if (length < 0) length = static_cast<int>(std::strlen(text));
    FontInstance& font = FontOf(*dc);
    const TEXTMETRICA& m = font.metrics();

    // With DT_TABSTOP bits 8-15 are the tab width in characters, not flags.
    const bool tabStop = (format & DT_TABSTOP) != 0;
    // Example: DT_TABSTOP with 0x0400 in bits 8-15 gives a tab width of 4 characters, and those
    // bits are cleared so they are not read as flags.
    const UINT flags = tabStop ? (format & ~0xFF00u) : format;
    const bool single = (flags & DT_SINGLELINE) != 0;
    const int lineHeight = m.tmHeight + ((flags & DT_EXTERNALLEADING) ? m.tmExternalLeading : 0);

    TabStops tabs;
    const bool expandTabs = (flags & DT_EXPANDTABS) != 0;
    int tabChars = tabStop ? static_cast<int>((format >> 8) & 0xFF) : 8;
    // A tab width of zero falls back to 8 characters.
    if (tabChars == 0) tabChars = 8;
    tabs.defaultWidth = tabChars * m.tmAveCharWidth;
    const TabStops* tabsUsed = expandTabs ? &tabs : nullptr;

    const bool prefixes = (flags & DT_NOPREFIX) == 0;
    std::vector<Line> lines = SplitLines(text, length, single, prefixes, (flags & DT_HIDEPREFIX) == 0);
    if ((flags & DT_WORDBREAK) && !single) {
        std::vector<Line> broken;
        const int width = rect->right - rect->left;
        for (const Line& l : lines) BreakWords(font, l, width, tabsUsed, broken);
        lines = std::move(broken);
    }

    std::vector<int> widths;
    int widest = 0;
    for (const Line& l : lines) {
        widths.push_back(Measure(font, l.text, tabsUsed));
        widest = std::max(widest, widths.back());
    }
    // The height counts the lines after word breaking, not the lines of the source text.
    const int total = lineHeight * static_cast<int>(lines.size());
    if (flags & DT_CALCRECT) {
        // DT_CALCRECT only resizes the rectangle to the widest line and the total height; nothing
        // is drawn.
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }

    int y = rect->top;
    // Vertical centring or bottom alignment applies only to single-line text; multi-line text
    // starts at the top.
    if (single && (flags & DT_VCENTER)) y = (rect->top + rect->bottom - lineHeight) / 2;
    else if (single && (flags & DT_BOTTOM)) y = rect->bottom - lineHeight;
    const RECT* limit = (flags & DT_NOCLIP) ? nullptr : rect;

    for (std::size_t i = 0; i < lines.size(); ++i, y += lineHeight) {
        const Line& l = lines[i];
        const int w = widths[i];
        int x = rect->left;
        if (flags & DT_CENTER) x = (rect->left + rect->right - w) / 2;
        else if (flags & DT_RIGHT) x = rect->right - w;
        if (!tabsUsed) {
            PaintRun(*dc, font, x, y, l.text.data(), static_cast<int>(l.text.size()), l.mark, limit);
            continue;
        }
        // With expanded tabs, the background is filled once across the whole line, including the
        // gaps the tabs leave. The pieces are then drawn transparently so they do not paint their
        // own backgrounds.
        if (dc->state.bkMode == OPAQUE) {
            platform::Region cells(ToSurface(*dc, RECT{x, y, x + w, y + m.tmHeight}));
            if (limit) cells.Intersect(ToSurface(*dc, *limit));
            FillArea(*dc, cells, dc->state.bkColor);
        }
        const int savedMode = dc->state.bkMode;
        dc->state.bkMode = TRANSPARENT;
        TabStops lineTabs = tabs;
        lineTabs.origin = x;
        int end = 0;
        for (const TabPiece& p : LayOutTabs(font, l.text.data(), static_cast<int>(l.text.size()), x, lineTabs, end)) {
            // The underline mark goes only to the piece that contains it, rebased to that piece's
            // start.
            const int mark = l.mark >= p.start && l.mark < p.start + p.length ? l.mark - p.start : -1;
            PaintRun(*dc, font, p.x, y, l.text.data() + p.start, p.length, mark, limit);
        }
        dc->state.bkMode = savedMode;
    }
    // For a vertically placed single line, the result is the line's offset from the top plus one
    // line height, since y has already moved past the line.
    if (single && (flags & (DT_VCENTER | DT_BOTTOM))) return y - rect->top;
    return total;
}

} // namespace win
