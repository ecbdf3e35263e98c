// The title line of the main window: a static label that paints its own text, white on a
// strong blue, in the program's bold font (TitleFont), centred at the top of the control.
#pragma once

#include <string>

#include "platform/framework/framework.h"

// The blue of the character cells; the skin behind the title line is the same blue.
inline constexpr win::COLORREF TitleLineBlue = win::RGB(2, 77, 246);

class CColorStatic : public win::CStatic {
  public:
    std::string labelText;                                  // the text, read at every paint
    win::RECT labelRect{0, 0, 0, 0};                        // the client rectangle, read at every paint
    win::COLORREF textColor = win::RGB(255, 255, 255);      // nothing in the program changes it

  protected:
    void OnPaint();

    DECLARE_MESSAGE_MAP()
};
