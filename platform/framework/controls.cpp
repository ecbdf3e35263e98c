/*
 * Turns the button, static and list box messages into member calls, each sent at once to the bound
 * window through one helper. A button also answers the drawing request its parent reflects to it
 * by calling its own DrawItem.
 */
#include "platform/framework/controls.h"

namespace win {

namespace {
LRESULT Send(const CWnd* w, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageA(w->m_hWnd, msg, wp, lp); }
} // namespace

// Only WM_DRAWITEM is taken. FALSE for any other message leaves it to the parent. TRUE in *result
// tells the sender that the item was drawn.
BOOL CButton::OnChildNotify(UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
    if (msg != WM_DRAWITEM) return FALSE;
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (result) *result = TRUE;
    return TRUE;
}
UINT CButton::GetState() const { return static_cast<UINT>(Send(this, BM_GETSTATE)); }
void CButton::SetState(BOOL highlight) { Send(this, BM_SETSTATE, static_cast<WPARAM>(highlight)); }
void CButton::SetButtonStyle(UINT style, BOOL redraw) { Send(this, BM_SETSTYLE, style, redraw); }

HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
    return reinterpret_cast<HBITMAP>(Send(this, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}
HBITMAP CStatic::GetBitmap() const { return reinterpret_cast<HBITMAP>(Send(this, STM_GETIMAGE, IMAGE_BITMAP)); }

int CListBox::AddString(LPCSTR text) { return static_cast<int>(Send(this, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
int CListBox::GetCount() const { return static_cast<int>(Send(this, LB_GETCOUNT)); }
void CListBox::ResetContent() { Send(this, LB_RESETCONTENT); }
int CListBox::SetCurSel(int index) { return static_cast<int>(Send(this, LB_SETCURSEL, static_cast<WPARAM>(index))); }
int CListBox::GetCurSel() const { return static_cast<int>(Send(this, LB_GETCURSEL)); }
// Writes into a caller's buffer, which must already hold the item's length plus the terminator.
int CListBox::GetText(int index, LPSTR buffer) const {
    return static_cast<int>(Send(this, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}
std::string CListBox::GetText(int index) const {
    // Asks for the length first and makes room for one extra character, the terminator the list
    // box writes. A negative answer, an error, gives an empty string. For example, a 5-character
    // item gets a 6-character buffer, which is then cut back to 5.
    int n = GetTextLen(index);
    if (n < 0) return {};
    std::string s(static_cast<size_t>(n) + 1, '\0');
    GetText(index, s.data());
    s.resize(static_cast<size_t>(n));
    return s;
}
int CListBox::GetTextLen(int index) const { return static_cast<int>(Send(this, LB_GETTEXTLEN, static_cast<WPARAM>(index))); }
void CListBox::SetHorizontalExtent(int extent) { Send(this, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent)); }
int CListBox::GetHorizontalExtent() const { return static_cast<int>(Send(this, LB_GETHORIZONTALEXTENT)); }
int CListBox::SetTopIndex(int index) { return static_cast<int>(Send(this, LB_SETTOPINDEX, static_cast<WPARAM>(index))); }
int CListBox::GetTopIndex() const { return static_cast<int>(Send(this, LB_GETTOPINDEX)); }

} // namespace win
