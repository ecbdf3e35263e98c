// The dialog manager's own record of a dialog and the creation of a dialog from a template.
#pragma once

#include "platform/resources/dialog_template.h"
#include "platform/user/window.h"

namespace platform::user {

struct DialogData : WindowData {
    win::DLGPROC proc = nullptr;
    win::HFONT font = nullptr;
    bool ownsFont = false;
    int baseX = 8, baseY = 16; // dialog base units in pixels (x per 4 units, y per 8 units)
    bool ended = false;
    win::INT_PTR result = 0;
    win::HWND lastFocus = nullptr;
    ~DialogData() override;
};

DialogData* DialogDataOf(win::HWND hwnd);

// Base units of a font, as Windows computes them for dialogs: the average width of the 52
// letters A-Z a-z, rounded, and the font's height.
void FontBaseUnits(win::HFONT font, int* baseX, int* baseY);

// Creates the dialog hidden, with its controls, and sends WM_INITDIALOG. Null on failure.
win::HWND CreateDialogFromTemplate(win::HINSTANCE instance, const resources::DialogTemplate& tmpl,
                                   win::HWND owner, win::DLGPROC proc, win::LPARAM param);
// Runs a modal loop on a created dialog until EndDialog; returns its result.
win::INT_PTR RunModalDialog(win::HWND dialog, win::HWND owner);

// Creates and runs a dialog from a template in one step (DialogBox-like).
win::INT_PTR DialogBoxFromTemplate(win::HINSTANCE instance, const resources::DialogTemplate& tmpl,
                                   win::HWND owner, win::DLGPROC proc, win::LPARAM param);

} // namespace platform::user
