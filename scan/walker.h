// The directory walk of the scan: every entry under a folder is shown in the current-file
// label, every file is handed to the FileChecker table, then every subfolder is walked, depth
// first - all files of a folder before anything inside its subfolders. The memory pass uses
// the same walk on the full path of a running process's executable (scanState.memoryMode).
#pragma once

#include <cstdint>

// Width of the paths shown in the current-file label.
inline constexpr std::uint16_t ShownPathWidth = 60;

// `searchPattern` is a folder path followed by "\*.*" (or, in memory mode, a file's full path).
// Returns 0 when the walk stopped for scanState.stopRequested, -1 when a pattern without any
// "." had to be cut, and otherwise scanState.filesScanned (the running total of the scan).
//
// A drive-root pattern (at most 6 characters, "C:\*.*") first prepares the Program Files
// follow-up of the scan run: scanState.programFilesPattern becomes "C:\Program Files", and
// when that folder exists "\*.*" is appended and programFilesPending set.
//
// An entry whose path would not fit the 260-byte working texts is skipped: not shown, counted
// or examined, and a folder of that kind is not entered. Such a path could never be opened
// through the 260-character paths of the file calls anyway; the walk goes on beside it.
std::int32_t WalkDirectory(const char* searchPattern);
