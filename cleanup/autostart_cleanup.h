// Undoing what a trojan file did to start again, called by the entry-point check for every
// infected file before anything is done to the file: the hosts file is checked for the encoded
// worm copy, an autostart value name known from an earlier detection is deleted again, and the
// machine-wide Run and RunServices keys and the user's Run key are searched for values whose
// command starts the file (scanState.examinedFilePath), and the services whose ImagePath names
// it are deleted (service_search.h). Every deletion of a value of the trojan's is one line in the
// results list (when there is a main window): "removed", or "Remove failed" when the value is
// there and cannot be deleted. A value known by name from an earlier file goes only when what
// it starts is a trojan file or no longer exists.
#pragma once

#include "platform/win_types.h"

#include <cstdint>

inline constexpr char RunKeyPath[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr char RunServicesKeyPath[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\RunServices";

// Returns 1, always. `threatName` (the matched record's name) names the lines of the known
// value's deletions.
std::int32_t PurgeStartupEntries(const char* threatName);

// Searches one key's values and deletes those whose command starts the file. A value matched
// by the path rule leaves its name in scanState.autostartValueName (when the name fits there),
// whether or not its deletion succeeds; one matched by the name rule, when deleted.
void CleanAutostartKey(win::HKEY root, const char* keyPath);
