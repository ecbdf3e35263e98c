// The initialisation of the message dialog: it grows with its text, its buttons follow the
// bottom edge, one button set shows, and it is centred over the main window.
//
// Positions read from screen rectangles are handed unchanged to MoveWindow for the controls,
// which reads them as client positions. That holds because the dialog is first put at the
// screen origin; the fixed lifts of 25 and 30 pixels make up for its caption bar.
#include <algorithm>

#include "state/scan_state.h"
#include "ui/high_dpi.h"
#include "ui/main_dialog_window.h"
#include "ui/message_dialog.h"
#include "ui/message_growth.h"

using namespace win;

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

} // namespace

BOOL CMessageDialog::OnInitDialog() {
    CDialog::OnInitDialog(); // binds the seven controls
    LayOut();
    messageLabel.SetWindowText(messageText.c_str());
    SetWindowText(titleText.empty() ? AppTitle : titleText.c_str());
    Place();
    return TRUE; // the dialog manager gives the focus to its first control
}

void CMessageDialog::LayOut() {
    const int length = static_cast<int>(std::min<size_t>(messageText.size(), 0x7FFFFFFF));
    const MessageGrowth grow = MessageGrowthFor(length);

    RECT r{};
    GetWindowRect(&r);
    MoveWindow(0, 0, Width(r) + grow.width, Height(r) + grow.height, TRUE);
    GetWindowRect(&r);
    const int bottom = r.bottom;

    RECT text{};
    messageLabel.GetWindowRect(&text);
    messageLabel.MoveWindow(text.left, text.top - 25, Width(text) + grow.width,
                            Height(text) + grow.height + (HighDpi ? 25 : 0), TRUE);
    const int pictureTop = text.top - 30;

    for (NCExButton* b : {&loneOkButton, &okButton, &cancelButton, &yesButton, &noButton}) {
        RECT br{};
        b->GetWindowRect(&br);
        b->MoveWindow(br.left + grow.width / 2, bottom - 65, Width(br), Height(br), TRUE);
    }
    loneOkButton.ShowWindow(singleOkMode ? SW_SHOW : SW_HIDE);
    okButton.ShowWindow(okCancelMode ? SW_SHOW : SW_HIDE);
    cancelButton.ShowWindow(okCancelMode ? SW_SHOW : SW_HIDE);
    yesButton.ShowWindow(yesNoMode ? SW_SHOW : SW_HIDE);
    noButton.ShowWindow(yesNoMode ? SW_SHOW : SW_HIDE);

    // Each button takes the size of its 92 × 24 pictures, keeping its top-left corner.
    okButton.AttachSkin(MessageOkId, this);
    loneOkButton.AttachSkin(MessageLoneOkId, this);
    cancelButton.AttachSkin(MessageCancelId, this);
    yesButton.AttachSkin(MessageYesId, this);
    noButton.AttachSkin(MessageNoId, this);

    if (grow.a > 30) { // 90 characters or more
        RECT p{};
        picture.GetWindowRect(&p);
        picture.MoveWindow(p.left, pictureTop, Width(p), Height(p), TRUE);
    }
}

void CMessageDialog::Place() {
    if (MainDialogWindow && MainDialogWindow->m_hWnd) {
        CenterWindow(MainDialogWindow);
        return;
    }
    // No main window to centre over: the middle of the screen, where a person looks first.
    RECT r{};
    GetWindowRect(&r);
    ::win::SetWindowPos(m_hWnd, nullptr, (GetSystemMetrics(SM_CXSCREEN) - Width(r)) / 2,
                        (GetSystemMetrics(SM_CYSCREEN) - Height(r)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
