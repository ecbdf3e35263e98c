// Objects for the standard controls: buttons (with owner drawing reflected to DrawItem),
// statics and list boxes.
#pragma once

#include <string>

#include "platform/framework/wnd.h"

namespace win {

class CButton : public CWnd {
  public:
    // Called with the drawing request of an owner-drawn button, reflected from its parent.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    UINT GetState() const;
    void SetState(BOOL highlight);
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
};

class CStatic : public CWnd {
  public:
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;
};

class CListBox : public CWnd {
  public:
    int AddString(LPCSTR text);
    int GetCount() const;
    void ResetContent();
    int SetCurSel(int index);
    int GetCurSel() const;
    int GetText(int index, LPSTR buffer) const;
    std::string GetText(int index) const;
    int GetTextLen(int index) const;
    void SetHorizontalExtent(int extent);
    int GetHorizontalExtent() const;
    int SetTopIndex(int index);
    int GetTopIndex() const;
};

} // namespace win
