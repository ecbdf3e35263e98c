# Scrubwell's resources: the program icon, the bitmaps and the two dialog templates.
# Positions and sizes of dialogs and controls are in dialog units.

icon 128 "icons/scrubwell.ico"

bitmap 152 "images/info.bmp"
bitmap 153 "images/question.bmp"
bitmap 154 "images/warning.bmp"
bitmap 155 "images/error.bmp"
bitmap 156 "images/skin.bmp"

bitmap OK_FOCUS "images/buttons/OK_FOCUS.bmp"
bitmap OK_NOTFOCUS "images/buttons/OK_NOTFOCUS.bmp"
bitmap CANCEL_FOCUS "images/buttons/CANCEL_FOCUS.bmp"
bitmap CANCEL_NOTFOCUS "images/buttons/CANCEL_NOTFOCUS.bmp"
bitmap SCAN_FOCUS "images/buttons/SCAN_FOCUS.bmp"
bitmap SCAN_NOTFOCUS "images/buttons/SCAN_NOTFOCUS.bmp"
bitmap SCAN_DISABLE "images/buttons/SCAN_DISABLE.bmp"
bitmap DOWNLOAD_FOCUS "images/buttons/DOWNLOAD_FOCUS.bmp"
bitmap DOWNLOAD_NOTFOCUS "images/buttons/DOWNLOAD_NOTFOCUS.bmp"
bitmap DOWNLOAD_DISABLE "images/buttons/DOWNLOAD_DISABLE.bmp"
bitmap X_FOCUS "images/buttons/X_FOCUS.bmp"
bitmap X_NOTFOCUS "images/buttons/X_NOTFOCUS.bmp"
bitmap DLINK_FOCUS "images/buttons/DLINK_FOCUS.bmp"
bitmap DLINK_NOTFOCUS "images/buttons/DLINK_NOTFOCUS.bmp"
bitmap ULINK_FOCUS "images/buttons/ULINK_FOCUS.bmp"
bitmap ULINK_NOTFOCUS "images/buttons/ULINK_NOTFOCUS.bmp"
bitmap TESSALYLOGO_FOCUS "images/buttons/TESSALYLOGO_FOCUS.bmp"
bitmap TESSALYLOGO_NOTFOCUS "images/buttons/TESSALYLOGO_NOTFOCUS.bmp"
bitmap YES_FOCUS "images/buttons/YES_FOCUS.bmp"
bitmap YES_NOTFOCUS "images/buttons/YES_NOTFOCUS.bmp"
bitmap NO_FOCUS "images/buttons/NO_FOCUS.bmp"
bitmap NO_NOTFOCUS "images/buttons/NO_NOTFOCUS.bmp"

# The main window: a caption-less pop-up with a thin border.
dialog 141 0 0 349 209
  style WS_POPUP | WS_BORDER | DS_SETFONT
  caption ""
  font 8 "MS Sans Serif"
  control 1070 Button "OK" 128 177 50 14 BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE
  control 2 Button "CANCEL" 128 177 50 14 BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE
  control 1052 Button "SCAN" 11 40 76 16 BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE
  control 1053 Button "DOWNLOAD" 189 40 97 16 BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE
  control 1054 Button "X" 290 3 10 10 BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE
  control 1064 Button "" 16 81 276 29 BS_GROUPBOX | BS_FLAT | WS_VISIBLE
  control 1065 Static "Static" 18 93 264 11 SS_LEFT | WS_VISIBLE
  control 1076 Static "Searching For" 16 70 268 11 SS_LEFT | WS_VISIBLE
  control 1068 Static "Title" 31 25 244 11 SS_CENTER | WS_VISIBLE
  control 1075 Static "Suite" 6 136 292 10 SS_CENTER | WS_VISIBLE
  control 1072 Static "Notice" 6 103 292 11 SS_CENTER | WS_VISIBLE
  control 1074 Static "Static" 9 71 290 14 SS_CENTER | WS_VISIBLE
  control 1077 Button "DLINK" 61 133 85 7 BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE
  control 1080 Button "ULINK" 77 177 54 6 BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE
  control 1085 Button "TESSALYLOGO" 277 174 38 10 BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE
  control 1034 Button "" 16 111 276 58 BS_GROUPBOX | BS_FLAT | WS_VISIBLE
  control 1055 ListBox "" 17 117 273 51 LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE exstyle WS_EX_TRANSPARENT
end

# The message dialog: picture, text and three button sets of which one is shown.
dialog 142 0 0 187 54
  style WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT
  caption "Dialog"
  font 8 "MS Sans Serif"
  control 1 Button "OK" 24 38 50 14 BS_OWNERDRAW | WS_TABSTOP
  control 2 Button "Cancel" 102 38 50 14 BS_OWNERDRAW | WS_TABSTOP
  control 1085 Static "" 15 0 25 24 SS_BITMAP | WS_VISIBLE
  control 1086 Static " Are you sure you want to continue " 49 5 135 19 SS_LEFT | WS_GROUP | WS_VISIBLE
  control 3 Button "OK" 63 38 50 14 BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE
  control 6 Button "YES" 24 26 50 14 BS_OWNERDRAW | WS_TABSTOP
  control 7 Button "NO" 100 26 50 14 BS_OWNERDRAW | WS_TABSTOP
end
