// The controls of the main window (dialog template 141) that the scan works with, by number.
#pragma once

namespace main_window {
inline constexpr int OkButton = 1070;         // closes the window after the run
inline constexpr int CancelButton = 2;        // the dialog's standard cancel: terminate
inline constexpr int ScanButton = 1052;
inline constexpr int DownloadButton = 1053;
inline constexpr int CloseButton = 1054;      // "X": terminate, or close when idle
inline constexpr int ProgressFrame = 1064;    // group box, "Scanning" during the scan
inline constexpr int CurrentFileLabel = 1065; // receives ShowProgressPath
inline constexpr int SearchLabel = 1076;      // what is searched for
inline constexpr int TitleLine = 1068;
inline constexpr int SuiteLine = 1075;
inline constexpr int NoticeLine = 1072;       // the maker's notice
inline constexpr int HeadingLine = 1074;
inline constexpr int DownloadLink = 1077;     // "DLINK"
inline constexpr int UtilitiesLink = 1080;    // "ULINK"
inline constexpr int Logo = 1085;
inline constexpr int ResultsFrame = 1034;     // group box around the results list
inline constexpr int ResultsList = 1055;      // receives ReportLine
} // namespace main_window
