// Whether the maker's security suite is installed on the machine: the main window then hides
// its download link and disables "DOWNLOAD", and shows the suite line instead.
#pragma once

#include "platform/win_types.h"

inline constexpr char SuiteKey[] = "Software\\Tessaly\\Halvorn 2000";
inline constexpr char SuiteValue[] = "Installed Folder";

// Yes when HKEY_LOCAL_MACHINE\SuiteKey can be opened for reading, its value SuiteValue can be
// read (its size first, then its contents into a 300-byte buffer) and the key closes again.
bool IsSuiteInstalled();
