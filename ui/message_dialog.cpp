// The message dialog's commands, picture and colours; its layout is in message_dialog_layout.cpp.
#include "ui/message_dialog.h"

using namespace win;

BEGIN_MESSAGE_MAP(CMessageDialog, CDialog)
ON_BN_CLICKED(MessageYesId, OnYes)
ON_WM_PAINT()
ON_BN_CLICKED(MessageNoId, OnNo)
ON_BN_CLICKED(MessageLoneOkId, OnLoneOk)
ON_WM_CTLCOLOR()
ON_MESSAGE(DM_GETDEFID, OnGetDefId)
END_MESSAGE_MAP()

CMessageDialog::CMessageDialog() : CDialog(MessageTemplateId) {
    MessageBackgroundBrush = CreateSolidBrush(MessageBackgroundColor);
}

CMessageDialog::~CMessageDialog() {
    if (MessageBackgroundBrush) DeleteObject(MessageBackgroundBrush);
}

void CMessageDialog::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, MessageOkId, okButton);
    DDX_Control(dx, MessageCancelId, cancelButton);
    DDX_Control(dx, MessagePictureId, picture);
    DDX_Control(dx, MessageTextId, messageLabel);
    DDX_Control(dx, MessageLoneOkId, loneOkButton);
    DDX_Control(dx, MessageYesId, yesButton);
    DDX_Control(dx, MessageNoId, noButton);
}

void CMessageDialog::OnOK() {
    EndDialog(IDOK);
}

LRESULT CMessageDialog::OnGetDefId(WPARAM, LPARAM) {
    HWND focus = ::win::GetFocus();
    if (focus != nullptr && ::win::GetParent(focus) == m_hWnd) {
        const int id = ::win::GetDlgCtrlID(focus);
        for (int button :
             {MessageOkId, MessageCancelId, MessageLoneOkId, MessageYesId, MessageNoId}) {
            if (id == button) return MAKELONG(static_cast<WORD>(id), DC_HASDEFID);
        }
    }
    return MAKELONG(static_cast<WORD>(IDOK), DC_HASDEFID);
}
void CMessageDialog::OnCancel() {
    EndDialog(yesNoMode ? IDNO : IDCANCEL);
}
void CMessageDialog::OnYes() {
    EndDialog(IDYES);
}
void CMessageDialog::OnNo() {
    EndDialog(IDNO);
}
void CMessageDialog::OnLoneOk() {
    EndDialog(IDOK);
}

void CMessageDialog::OnPaint() {
    PAINTSTRUCT ps;
    BeginPaint(m_hWnd, &ps);
    EndPaint(m_hWnd, &ps);
    // Loaded and freed at every paint; nothing is cached.
    auto bitmap =
        static_cast<HBITMAP>(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(pictureId),
                                        IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    if (!bitmap) return;
    HWND control = ::win::GetDlgItem(m_hWnd, MessagePictureId);
    HDC dc = ::win::GetDC(control);
    RECT r{};
    ::win::GetClientRect(control, &r);
    if (HDC mem = CreateCompatibleDC(dc)) {
        HGDIOBJ previous = SelectObject(mem, bitmap);
        // The 42 × 40 picture is clipped to the control.
        BitBlt(dc, r.left, r.top, r.right, r.bottom, mem, 0, 0, SRCCOPY);
        if (previous) SelectObject(mem, previous);
        DeleteDC(mem);
    }
    DeleteObject(bitmap);
    ::win::ReleaseDC(control, dc);
    // The picture control is a bitmap static without an image of its own: its own paint, which
    // comes after its parent's, would fill it with the background again and wipe the picture
    // out. What the dialog drew is its content, so its pending paint is done.
    ::win::ValidateRect(control, nullptr);
}

HBRUSH CMessageDialog::OnCtlColor(HDC dc, CWnd* window, UINT kind) {
    HBRUSH standard = CDialog::OnCtlColor(dc, window, kind);
    SetBkMode(dc, TRANSPARENT);
    if (kind == CTLCOLOR_DLG || kind == CTLCOLOR_STATIC) return MessageBackgroundBrush;
    return standard;
}
