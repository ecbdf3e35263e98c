/*
 * Runs a modal dialog from a resource template. DoModal passes the object as the creation
 * parameter. FrameworkDialogProc binds the dialog window to that object on WM_INITDIALOG.
 * OnInitDialog then binds the controls through DoDataExchange. The OK and Cancel commands end the
 * dialog with IDOK or IDCANCEL.
 */
#include "platform/framework/dialog.h"

#include "platform/framework/app.h"

namespace win {

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    // Skips a control that is already bound, so the second exchange, which OnOK runs through
    // UpdateData(TRUE), does not try to bind it again.
    if (control.m_hWnd || !dx || !dx->m_pDlgWnd) return;
    control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd);
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOkCommand)
ON_COMMAND(IDCANCEL, OnCancelCommand)
END_MESSAGE_MAP()

INT_PTR FrameworkDialogProc(HWND dialog, UINT msg, WPARAM, LPARAM lParam) {
    // Until WM_INITDIALOG the object is not bound yet, so every earlier message answers FALSE,
    // meaning not handled.
    if (msg != WM_INITDIALOG) return FALSE;
    auto* self = reinterpret_cast<CDialog*>(lParam);
    // From here on the dialog's messages go through the object's tables first.
    self->SubclassWindow(dialog);
    return self->OnInitDialog();
}

INT_PTR CDialog::DoModal() {
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner) {
        // Without an owner of its own a dialog belongs to the application's main window.
        CWnd* main = AfxGetMainWnd();
        // The main window is skipped when it is hidden, when it is the dialog itself, or when it
        // has no window.
        if (main && main != this && main->m_hWnd && ::win::IsWindowVisible(main->m_hWnd)) owner = main->m_hWnd;
    }
    return DialogBoxParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(static_cast<WORD>(m_nIDTemplate)), owner,
                           &FrameworkDialogProc, reinterpret_cast<LPARAM>(this));
}

void CDialog::EndDialog(int result) { ::win::EndDialog(m_hWnd, result); }

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

} // namespace win
