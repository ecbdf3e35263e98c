/*
 * A skinned button that, once LoadHandCursor has taken its own copy of a cursor from the help
 * program, shows that cursor on every WM_SETCURSOR and destroys it with the button.
 */
#include "ui/ex_button.h"

#include <cstring>

#include "platform/kernel/win_system.h"

using namespace win;

BEGIN_MESSAGE_MAP(CExButton, CSkinButton)
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CExButton::~CExButton() {
    if (handCursor) DestroyCursor(handCursor);
}

void CExButton::LoadHandCursor() {
    if (handCursor) return;
    char path[260] = {};
    constexpr char kHelpProgram[] = "\\winhlp32.exe";
    const UINT n = GetWindowsDirectoryA(path, sizeof path);
    // n excludes the terminating null and sizeof kHelpProgram includes its own null, so this check
    // leaves room for strcat.
    if (n == 0 || n + sizeof kHelpProgram > sizeof path) return; // no room for the file name
    std::strcat(path, kHelpProgram);
    HMODULE module = LoadLibraryA(path);
    if (!module) return;
    if (HCURSOR hand = LoadCursorA(module, MAKEINTRESOURCEA(106))) {
        // A copy of its own: it outlives the module, which goes right away.
        handCursor = CopyIcon(hand);
        DestroyCursor(hand);
    }
    FreeLibrary(module);
}

BOOL CExButton::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
    // Returning TRUE after SetCursor ends the cursor handling here.
    if (!handCursor) return CSkinButton::OnSetCursor(window, hitTest, message);
    SetCursor(handCursor);
    return TRUE;
}
