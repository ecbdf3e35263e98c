// The maker's web pages that the main window's "DOWNLOAD", "DLINK" and "ULINK" commands open.
#pragma once

inline constexpr char DownloadPage[] = "http://www.tessaly.example/download/";
inline constexpr char UtilitiesPage[] = "http://www.tessaly.example/tools/";

// Opens `address` with the system's handler for it (the browser); a failure is not reported,
// as there is nothing the person could do about it from here.
void OpenWebPage(const char* address);
