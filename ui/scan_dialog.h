// The program's main window, CScanDialog: a skinned, caption-less modal dialog on template 141.
// Its background is bitmap 156, its outline a region made from that bitmap, its buttons bitmap
// buttons; it is moved by dragging its background. Its message table also carries the scan: the
// two notifications of the scan (results list, current-file label), the Scan command and its
// timer, the terminate commands. The initialisation hides the scan's controls until the Scan
// command shows them.
#pragma once

#include "platform/framework/framework.h"
#include "ui/color_static.h"
#include "ui/ex_button.h"

inline constexpr win::UINT MainDialogTemplateId = 141;
inline constexpr win::WORD AppIconId = 128;
inline constexpr win::WORD SkinBitmapId = 156;

// The size the controls' layout is drawn for, in pixels, and the window's own size.
inline constexpr int DesignWidth = 600;
inline constexpr int DesignHeight = 337;
inline constexpr int MainWindowWidth = 600;
inline constexpr int MainWindowHeight = 462;
// Pixels of this colour in the skin are cut out of the window's outline.
inline constexpr win::COLORREF SkinKeyColor = win::RGB(255, 0, 255);

inline constexpr char HeadingMiddle[] = " - Tool to detect and remove all the variants of ";
inline constexpr char MakerNotice[] = "Copyright (c) 2003 Tessaly. All rights reserved.";
inline constexpr char SuiteNotice[] = "This program is a part of Halvorn antivirus software.";

// The main window's background for the dialog and its labels: made once, kept until the
// program ends.
extern win::HBRUSH WhiteBrush;

class CScanDialog : public win::CDialog {
  public:
    explicit CScanDialog(win::CWnd* parent = nullptr);
    ~CScanDialog() override;

    win::BOOL OnInitDialog() override;

    // The skinned window's own objects (made by the initialisation, kept for its lifetime).
    win::HICON appIcon = nullptr;            // icon 128, loaded at construction
    win::HBITMAP skinBitmap = nullptr;       // the window's background
    win::HRGN skinRegion = nullptr;          // its outline; the window's once SetWindowRgn took it
    win::HDC skinDC = nullptr;               // memory DC holding skinBitmap, for painting
    win::HGDIOBJ skinDCPrevious = nullptr;   // the bitmap skinBitmap replaced in skinDC
    win::SIZE skinSize{0, 0};                // skinBitmap's width and height
    win::HFONT searchFont = nullptr;         // the search label's bold font, from the Scan command

    // The 17 bound controls, in template order.
    CExButton okButton;          // 1070
    CExButton cancelButton;      // 2
    CExButton scanButton;        // 1052
    CExButton downloadButton;    // 1053
    CExButton closeButton;       // 1054 "X"
    win::CButton progressFrame;  // 1064
    win::CStatic currentFileLabel; // 1065
    win::CStatic searchLabel;    // 1076
    CColorStatic titleLine;      // 1068
    win::CStatic suiteLine;      // 1075
    win::CStatic noticeLine;     // 1072
    win::CStatic headingLine;    // 1074
    CExButton downloadLink;      // 1077 "DLINK"
    CExButton utilitiesLink;     // 1080 "ULINK"
    CExButton logoButton;        // 1085
    win::CButton resultsFrame;   // 1034
    win::CListBox resultsList;   // 1055

  protected:
    void DoDataExchange(win::CDataExchange* dx) override;
    // Enter issues IDOK: the main window ignores it.
    void OnOK() override;
    // "CANCEL", Esc (while no scan pumps messages) and the system's close: closes the window
    // when idle, asks before terminating a running scan.
    void OnCancel() override;

    // Initialisation steps.
    void HideScanControls();
    void SetTexts();
    void ShowSuiteOrLinks();
    void LoadSkin();
    void AttachSkins();
    void LoadHandCursors();
    // Puts the visible outline (the skin's box, or the whole window without one) in the middle
    // of the screen, its top-left corner never off it.
    void CentreOnScreen();

    void OnPaint();
    win::HBRUSH OnCtlColor(win::HDC dc, win::CWnd* window, win::UINT kind);
    void OnLButtonDown(win::UINT flags, win::POINT point);
    void OnDownload();
    void OnUtilities();

    win::LRESULT OnProgressNotification(win::WPARAM, win::LPARAM);
    win::LRESULT OnReportNotification(win::WPARAM, win::LPARAM);
    void OnTimer(win::UINT_PTR id);
    void OnScan();
    void OnCloseButton();
    void OnOkButton();

    DECLARE_MESSAGE_MAP()
};
