// CDialog: a modal dialog made from a template of the program's resources, whose controls are
// bound to member objects by DoDataExchange (DDX_Control) during the standard initialisation.
#pragma once

#include "platform/framework/wnd.h"

namespace win {

class CDialog;

// What DoDataExchange works with: the dialog, and the direction (binding happens either way).
class CDataExchange {
  public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    CDialog* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};

// Binds `control` to the dialog's control `id` unless it is bound already.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

class CDialog : public CWnd {
  public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

  protected:
    virtual void DoDataExchange(CDataExchange* dx);
    void OnOkCommand() { OnOK(); }
    void OnCancelCommand() { OnCancel(); }

  private:
    friend INT_PTR FrameworkDialogProc(HWND, UINT, WPARAM, LPARAM);
};

INT_PTR FrameworkDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace win
