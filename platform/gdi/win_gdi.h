// The graphics calls of the simulated Windows (gdi32, and the few user32 drawing and colour
// calls that belong with them): device contexts, bitmaps and DIB sections, blits, brushes,
// pens, fonts and text, regions, device capabilities, system colours, rectangles.
// Names, arguments and results are Windows' own; each behaves as documented for Windows
// unless a comment says otherwise.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/win_rect.h"
#include "platform/win_types.h"

namespace win {

// ---- device contexts ---------------------------------------------------------------------------
// A memory DC compatible with `hdc` (or with the screen when null), holding a 1x1 bitmap.
HDC CreateCompatibleDC(HDC hdc);
// Deletes a memory DC. Window DCs are released through ReleaseDC/EndPaint, not here.
BOOL DeleteDC(HDC hdc);
// Selects a bitmap (memory DCs only), brush, pen, font or region (as clip; returns the region
// kind then). Returns the object it replaced, or null. A bitmap can be in one DC at a time.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
// Fails (FALSE) for a bitmap selected into a DC; a selected brush, pen or font is deleted when
// it is put out of its DC. Stock objects are never deleted (TRUE).
BOOL DeleteObject(HGDIOBJ obj);
HGDIOBJ GetStockObject(int index);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type); // OBJ_BITMAP, OBJ_BRUSH, OBJ_FONT, OBJ_PEN
DWORD GetObjectType(HGDIOBJ obj);
// BITMAP (or DIBSECTION for a DIB section when the buffer is that big), LOGFONTA, LOGBRUSH,
// LOGPEN. With a null buffer: the size needed. Returns the bytes written, 0 on failure.
int GetObjectA(HGDIOBJ obj, int cbBuffer, LPVOID buffer);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int savedDc); // a negative number counts back from the latest save

COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode); // TRANSPARENT 1, OPAQUE 2
int GetBkMode(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
COLORREF SetDCBrushColor(HDC hdc, COLORREF color);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin);

// ---- clipping (coordinates of the DC) ------------------------------------------------------------
// A copy of the region becomes the DC's clip (null: no clip of the program's own).
int SelectClipRgn(HDC hdc, HRGN rgn);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
// The bounding box of what the DC can draw on now.
int GetClipBox(HDC hdc, LPRECT rect);

// ---- device capabilities ---------------------------------------------------------------------------
// LOGPIXELSX/Y from the machine's screen DPI; HORZRES/VERTRES its size; BITSPIXEL 32.
int GetDeviceCaps(HDC hdc, int index);

// ---- bitmaps -----------------------------------------------------------------------------------------
// A bitmap of the screen's format (32 bits per pixel); its pixels start black.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// 32-bit BI_RGB DIB sections; the pixels are in memory at *bits, bottom-up for a
// positive height, top-down for a negative one. `section` and `offset` must be null/0.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
// IMAGE_BITMAP by resource number or name from the module's resources (null module: the
// program's), or from a file of the machine with LR_LOADFROMFILE. 1, 4, 8, 24 and 32 bits per
// pixel, uncompressed or RLE. LR_LOADMAP3DCOLORS maps the greys 128, 192 and 223 of the colour
// table to COLOR_3DSHADOW, COLOR_3DFACE and COLOR_3DLIGHT. cx/cy other than 0 stretch.
HANDLE LoadImageA(HINSTANCE module, LPCSTR name, UINT type, int cx, int cy, UINT flags);
HBITMAP LoadBitmapA(HINSTANCE module, LPCSTR name);
COLORREF GetPixel(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);

// ---- blits and fills ---------------------------------------------------------------------------------
// Copies are clipped to the destination's clip and to the source's surface: destination
// pixels whose source lies outside the source bitmap are left as they were.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
// user32: `brush` may also be a system colour index + 1, as Windows allows.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rect);
BOOL DrawFocusRect(HDC hdc, const RECT* rect); // dotted, inverting: a second call undoes it
BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
BOOL PaintRgn(HDC hdc, HRGN rgn); // with the selected brush

// ---- pens and lines -----------------------------------------------------------------------------------
HPEN CreatePen(int style, int width, COLORREF color);
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL LineTo(HDC hdc, int x, int y); // the end point is not drawn
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom); // pen outline, brush inside

// ---- fonts and text ---------------------------------------------------------------------------------------
// Faces are mapped to free fonts: "Arial" to Liberation Sans, "MS Sans Serif", "MS Shell Dlg"
// and "Microsoft Sans Serif" to Liberation Sans with the cell metrics of the Windows face,
// "Times New Roman" to Liberation Serif, "Courier New" to Liberation Mono, "System" to a bold
// sans of the system font's size; any other face through fontconfig.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
HFONT CreateFontIndirectA(const LOGFONTA* font);
BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* metrics);
int GetTextFaceA(HDC hdc, int count, LPSTR faceName);
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, SIZE* size);
BOOL GetCharWidth32A(HDC hdc, UINT first, UINT last, INT* widths);
// (x, y) is the top-left corner of the text's cell unless SetTextAlign says otherwise.
// In OPAQUE mode the cells are filled with the background colour first.
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length);
// Tabs go to the next stop: `count` 0 (or no array) means every 8 average character widths,
// 1 means every stops[0] pixels, more are the stops, measured from `tabOrigin`.
// Returns the text's width (low word) and height (high word).
LONG TabbedTextOutA(HDC hdc, int x, int y, LPCSTR text, int length, int count, const INT* stops,
                    int tabOrigin);
DWORD GetTabbedTextExtentA(HDC hdc, LPCSTR text, int length, int count, const INT* stops);
// DT_LEFT/CENTER/RIGHT, DT_TOP/VCENTER/BOTTOM (single line only, as in Windows),
// DT_SINGLELINE, DT_WORDBREAK, DT_EXPANDTABS (with DT_TABSTOP in bits 8-15), DT_NOCLIP,
// DT_NOPREFIX ("&x" underlines x, "&&" is "&"), DT_CALCRECT, DT_EXTERNALLEADING.
// `length` -1: up to the terminating zero. Returns the height of the text (with DT_VCENTER or
// DT_BOTTOM: from the rectangle's top to the bottom of the text), 0 on failure.
int DrawTextA(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format);

// ---- regions --------------------------------------------------------------------------------------------
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// `size` bytes at `data`: a 32-byte header and nCount 16-byte rectangles, checked against
// `size`. Only a null (or identity) transformation is supported.
HRGN ExtCreateRegion(const XFORM* xform, DWORD size, const RGNDATA* data);
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
BOOL EqualRgn(HRGN a, HRGN b);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const RECT* rect);
int GetRgnBox(HRGN rgn, LPRECT rect);
int OffsetRgn(HRGN rgn, int dx, int dy);
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
// Writes the header and rectangles; returns the bytes needed (also with a null buffer).
DWORD GetRegionData(HRGN rgn, DWORD size, RGNDATA* data);

// ---- system colours (user32) -----------------------------------------------------------------------------
// The classic scheme (greys 128 / 192 / 223, teal desktop, navy captions).
DWORD GetSysColor(int index);
// A brush that always paints the current colour of the index; never to be deleted.
HBRUSH GetSysColorBrush(int index);
BOOL SetSysColors(int count, const INT* indexes, const COLORREF* colors);

} // namespace win
