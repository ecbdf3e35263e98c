// The program's message box: a skinned modal dialog on template 142 with a picture on the
// left, the message to its right and one of three sets of bitmap buttons. It grows with the
// length of the message. ShowMessage builds, runs and destroys one per call.
#pragma once

#include "platform/framework/framework.h"
#include "ui/nc_ex_button.h"

#include <string>

// Controls of template 142.
inline constexpr int MessageOkId = 1;     // OK of the OK/Cancel set
inline constexpr int MessageCancelId = 2; // Cancel of the OK/Cancel set
inline constexpr int MessageLoneOkId = 3; // the lone OK button
inline constexpr int MessageYesId = 6;
inline constexpr int MessageNoId = 7;
inline constexpr int MessagePictureId = 1085;
inline constexpr int MessageTextId = 1086;
inline constexpr win::UINT MessageTemplateId = 142;

// Pictures (bitmap resources, 42 × 40).
inline constexpr win::WORD InformationPicture = 152;
inline constexpr win::WORD QuestionPicture = 153;
inline constexpr win::WORD WarningPicture = 154;
inline constexpr win::WORD ErrorPicture = 155;

// The dialog's background, the same colour as the pictures' own background.
inline constexpr win::COLORREF MessageBackgroundColor = win::RGB(207, 233, 254);

class CMessageDialog : public win::CDialog {
  public:
    CMessageDialog();
    ~CMessageDialog() override;

    win::WORD pictureId = WarningPicture;
    win::BOOL singleOkMode = win::FALSE; // the lone OK button (3)
    win::BOOL okCancelMode = win::FALSE; // OK (1) and Cancel (2)
    win::BOOL yesNoMode = win::FALSE;    // YES (6) and NO (7)
    std::string messageText;
    std::string titleText; // the caption; AppTitle when empty
    win::HBRUSH MessageBackgroundBrush = nullptr;

    NCExButton okButton;
    NCExButton cancelButton;
    win::CStatic picture;
    win::CStatic messageLabel;
    NCExButton loneOkButton;
    NCExButton yesButton;
    NCExButton noButton;

  protected:
    win::BOOL OnInitDialog() override;
    // Ends with 1 at once, without taking data from the controls.
    void OnOK() override;
    // The button that Enter presses: the focused one (the one drawn as about to be pressed),
    // so that Enter on YES answers Yes and on NO answers No; with no button focused, OK (1).
    win::LRESULT OnGetDefId(win::WPARAM, win::LPARAM);
    // Ends with 7 (No) in YES/NO mode, else with 2 (Cancel): the Esc key and the close box
    // come here as well.
    void OnCancel() override;
    void DoDataExchange(win::CDataExchange* dx) override;

    void OnYes();
    void OnPaint();
    void OnNo();
    void OnLoneOk();
    win::HBRUSH OnCtlColor(win::HDC dc, win::CWnd* window, win::UINT kind);

    DECLARE_MESSAGE_MAP()

  private:
    void LayOut();
    void Place();
};
