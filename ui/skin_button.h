// The common part of the program's two bitmap buttons (CExButton in the main window, NCExButton
// in the message dialog): an owner-drawn push button that shows one of three bitmaps named
// after its caption and lights up while the mouse is over it or while it has the focus.
#pragma once

#include "platform/framework/framework.h"

class CSkinButton : public win::CButton {
  public:
    CSkinButton() = default;
    ~CSkinButton() override;

    // Binds the object to the parent's control `controlId` (unless it is bound already) and
    // loads the bitmaps named after its caption. False when binding failed or the caption is
    // empty; true when the bitmaps were asked for, whether they loaded or not.
    win::BOOL AttachSkin(win::UINT controlId, win::CWnd* parent);
    // Loads the focus, not-focus and disabled bitmaps from the program's resources (the
    // disabled one is optional) and fits the button to the not-focus bitmap.
    win::BOOL LoadStateBitmaps(win::LPCSTR focusName, win::LPCSTR notFocusName, win::LPCSTR disableName);
    // Resizes the button to its not-focus bitmap, keeping its top-left corner.
    win::BOOL FitToBitmap();

    void DrawItem(win::LPDRAWITEMSTRUCT dis) override;

    // The mouse is over the button or it has the keyboard focus: shows focusBitmap.
    win::BOOL highlighted = win::FALSE;
    // (0, 0, bitmap width, bitmap height) in client coordinates: where the mouse counts as over
    // the button.
    win::RECT hotRect{0, 0, 0, 0};
    win::HBITMAP disableBitmap = nullptr;  // caption + "_DISABLE", optional
    win::HBITMAP notFocusBitmap = nullptr; // caption + "_NOTFOCUS"; gives the button its size
    win::HBITMAP focusBitmap = nullptr;    // caption + "_FOCUS"

  protected:
    void OnMouseMove(win::UINT flags, win::POINT point);
    void OnSetFocus(win::CWnd* previous);
    void OnKillFocus(win::CWnd* next);

    DECLARE_MESSAGE_MAP()

  private:
    void DeleteStateBitmaps();
    // The bitmap the button shows for an owner-draw item state.
    win::HBITMAP BitmapFor(win::UINT itemState) const;
};
