// The main window's bitmap button: a skinned button that also shows a hand cursor (the one
// that the Windows help program carries) while the mouse is over it.
#pragma once

#include "ui/skin_button.h"

class CExButton : public CSkinButton {
  public:
    ~CExButton() override;

    // Takes a copy of cursor 106 of winhlp32.exe in the Windows directory; without that file
    // or cursor the button keeps the default cursor.
    void LoadHandCursor();

    // Shown over the button; null means the default handling.
    win::HCURSOR handCursor = nullptr;

  protected:
    win::BOOL OnSetCursor(win::CWnd* window, win::UINT hitTest, win::UINT message);

    DECLARE_MESSAGE_MAP()
};
