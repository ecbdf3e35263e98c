#include "ui/show_message.h"

#include "ui/message_dialog.h"

using namespace win;

WORD PictureForFlags(UINT flags) {
    if ((flags & 0x30) == 0x30) return WarningPicture;
    if (flags & 0x40) return InformationPicture;
    if (flags & 0x20) return QuestionPicture;
    if (flags & 0x10) return ErrorPicture;
    return WarningPicture;
}

int ShowMessage(const char* text, const char* title, UINT flags) {
    // No explicit owner: the application's main window, when there is one, owns the dialog
    // and is disabled while it runs.
    CMessageDialog dialog;
    dialog.messageText = text ? text : "";
    dialog.titleText = title ? title : "";
    if (flags & MB_OKCANCEL) {
        dialog.okCancelMode = TRUE;
    } else if (flags & MB_YESNO) {
        dialog.yesNoMode = TRUE;
    } else {
        dialog.singleOkMode = TRUE;
    }
    dialog.pictureId = PictureForFlags(flags);
    return static_cast<int>(dialog.DoModal());
}
