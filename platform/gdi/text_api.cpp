// Fonts and text output: CreateFontA ... TabbedTextOutA.
#include <cstring>

#include "platform/gdi/font_object.h"
#include "platform/gdi/text_paint.h"
#include "platform/gdi/win_gdi.h"

namespace win {

using namespace platform::gdi;

// The LOGFONTA is copied whole; the last face-name byte is then forced to 0, so a name filling all
// LF_FACESIZE bytes is cut short and terminated.
HFONT CreateFontIndirectA(const LOGFONTA* font) {
    if (!font) return nullptr;
    auto object = std::make_unique<FontObject>();
    object->logfont = *font;
    object->logfont.lfFaceName[LF_FACESIZE - 1] = 0;
    return As<HFONT>(Register(std::move(object)));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Any nonzero flag becomes 1; the DWORD fields below keep only their low byte.
    lf.lfItalic = static_cast<BYTE>(italic != 0);
    lf.lfUnderline = static_cast<BYTE>(underline != 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* metrics) {
    DcObject* dc = LookupDc(hdc);
    if (!dc || !metrics) return FALSE;
    *metrics = FontOf(*dc).metrics();
    return TRUE;
}

int GetTextFaceA(HDC hdc, int count, LPSTR faceName) {
    DcObject* dc = LookupDc(hdc);
    if (!dc) return 0;
    auto* font = LookupAs<FontObject>(dc->state.font);
    // With no font selected, or a font with an empty face name, the face reported is "Arial".
    const char* face = font && font->logfont.lfFaceName[0] ? font->logfont.lfFaceName : "Arial";
    const int length = static_cast<int>(std::strlen(face));
    // A null buffer asks for the length with its terminator: 6 for "Arial".
    if (!faceName) return length + 1;
    if (count <= 0) return 0;
    // Copies at most count - 1 characters and terminates: "Arial" into count 3 gives "Ar" and
    // returns 3.
    const int copied = length < count - 1 ? length : count - 1;
    std::memcpy(faceName, face, static_cast<std::size_t>(copied));
    faceName[copied] = 0;
    return copied + 1;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, SIZE* size) {
    DcObject* dc = LookupDc(hdc);
    if (!dc || !size || length < 0 || (!text && length > 0)) return FALSE;
    FontInstance& font = FontOf(*dc);
    size->cx = font.Width(text, length);
    size->cy = font.metrics().tmHeight;
    return TRUE;
}

BOOL GetCharWidth32A(HDC hdc, UINT first, UINT last, INT* widths) {
    DcObject* dc = LookupDc(hdc);
    // widths must hold last - first + 1 entries; only single-byte codes up to 255 are accepted.
    if (!dc || !widths || first > last || last > 255) return FALSE;
    FontInstance& font = FontOf(*dc);
    for (UINT c = first; c <= last; ++c) widths[c - first] = font.Advance(static_cast<unsigned char>(c));
    return TRUE;
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
    DcObject* dc = LookupDc(hdc);
    if (!dc || length < 0 || (!text && length > 0)) return FALSE;
    FontInstance& font = FontOf(*dc);
    const TEXTMETRICA& m = font.metrics();
    const UINT align = dc->state.textAlign;
    // With TA_UPDATECP the given x and y are ignored and the text starts at the DC's current
    // position.
    if (align & TA_UPDATECP) {
        x = dc->state.penPos.x;
        y = dc->state.penPos.y;
    }
    const int width = font.Width(text, length);
    int left = x;
    // TA_CENTER includes TA_RIGHT's bit, so it is tested whole first; centring 40 pixels of text
    // at x = 100 puts its left edge at 80.
    if ((align & TA_CENTER) == TA_CENTER) left = x - width / 2;
    else if (align & TA_RIGHT) left = x - width;
    int top = y;
    // TA_BASELINE likewise includes TA_BOTTOM's bit; baseline alignment moves the top up by the
    // ascent.
    if ((align & TA_BASELINE) == TA_BASELINE) top = y - m.tmAscent;
    else if (align & TA_BOTTOM) top = y - m.tmHeight;
    PaintRun(*dc, font, left, top, text, length, -1, nullptr);
    if (align & TA_UPDATECP) {
        // The current position moves past the text (or to its left end for right alignment).
        dc->state.penPos.x = (align & TA_CENTER) == TA_CENTER ? x : (align & TA_RIGHT) ? left : left + width;
    }
    return TRUE;
}

namespace {
TabStops StopsFor(FontInstance& font, int count, const INT* stops, int origin) {
    TabStops tabs;
    // A null stops array means no custom stops, whatever count says.
    tabs.count = stops ? count : 0;
    tabs.stops = stops;
    tabs.origin = origin;
    // Without stops each tab moves to the next multiple of eight average character widths: 56
    // pixels for a width of 7.
    tabs.defaultWidth = 8 * font.metrics().tmAveCharWidth;
    return tabs;
}
} // namespace

LONG TabbedTextOutA(HDC hdc, int x, int y, LPCSTR text, int length, int count, const INT* stops,
                    int tabOrigin) {
    DcObject* dc = LookupDc(hdc);
    if (!dc || length < 0 || (!text && length > 0)) return 0;
    FontInstance& font = FontOf(*dc);
    int end = x;
    // LayOutTabs splits the text at tabs into pieces with their x positions and sets end to the
    // right edge of the whole line.
    const auto pieces = LayOutTabs(font, text, length, x, StopsFor(font, count, stops, tabOrigin), end);
    const int height = font.metrics().tmHeight;
    // In opaque mode the span from x to end is filled once, then each piece is drawn transparent
    // so it does not repaint its own background; the caller's mode is restored after.
    if (dc->state.bkMode == OPAQUE) {
        // The gaps the tabs leave are part of the text's background too.
        const RECT cells = ToSurface(*dc, RECT{x, y, end, y + height});
        FillArea(*dc, platform::Region(cells), dc->state.bkColor);
    }
    const int savedMode = dc->state.bkMode;
    dc->state.bkMode = TRANSPARENT;
    for (const TabPiece& p : pieces) PaintRun(*dc, font, p.x, y, text + p.start, p.length, -1, nullptr);
    dc->state.bkMode = savedMode;
    // The low word holds the width, the high word the height.
    return MAKELONG(static_cast<WORD>(end - x), static_cast<WORD>(height));
}

DWORD GetTabbedTextExtentA(HDC hdc, LPCSTR text, int length, int count, const INT* stops) {
    DcObject* dc = LookupDc(hdc);
    if (!dc || length < 0 || (!text && length > 0)) return 0;
    FontInstance& font = FontOf(*dc);
    int end = 0;
    // Laid out from origin 0 without painting, so end is the width the text would take.
    LayOutTabs(font, text, length, 0, StopsFor(font, count, stops, 0), end);
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(end), static_cast<WORD>(font.metrics().tmHeight)));
}

} // namespace win
