// The program's one way of asking or telling the user something in a window of its own: a
// skinned modal message dialog with MessageBox-style flags and results.
#pragma once

#include "platform/win_types.h"

// Flags: 0x01 gives OK and Cancel; else 0x04 gives YES and NO; else the lone OK button.
// Picture: 0x30 both set warning; else 0x40 information; else 0x20 question; else 0x10 error;
// none of them warning. Results: 1 OK (also Enter, in every mode), 2 Cancel (also Esc and the
// close box unless YES/NO show), 6 YES, 7 NO (also Esc and the close box in YES/NO mode), −1
// when the dialog could not be made. May be called from inside a message handler, also from
// one that another message dialog's loop dispatched.
int ShowMessage(const char* text, const char* title, win::UINT flags);

// The picture that the flags choose.
win::WORD PictureForFlags(win::UINT flags);
