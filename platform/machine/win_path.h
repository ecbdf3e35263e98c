// The syntax of a full Windows path: "C:\dir\name" ('/' also separates, as on Windows).
// Doubled separators collapse, "." components vanish and ".." goes one folder up but never
// above the drive root, so no path can lead outside its drive's folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

namespace platform {

struct WinPath {
    char drive = 'C'; // upper case
    std::vector<std::string> parts;
    bool trailingSeparator = false; // written with a separator at the end ("C:\dir\")
};

struct ParsedWinPath {
    win::DWORD error = 0; // ERROR_PATH_NOT_FOUND (not a full path), ERROR_INVALID_NAME, ...
    WinPath path;
};

ParsedWinPath ParseWinPath(std::string_view text);

// "C:\" for the root, else "C:\a\b" with the first `count` parts.
std::string FormatWinPath(char drive, const std::vector<std::string>& parts, std::size_t count);
inline std::string FormatWinPath(const WinPath& path) {
    return FormatWinPath(path.drive, path.parts, path.parts.size());
}

// Whether `path` is `folder` itself or lies below it (without regard to case).
bool IsAtOrBelow(std::string_view path, std::string_view folder);

// A name that no Windows file can have (< > : " | ? * or control characters).
bool HasInvalidNameCharacter(std::string_view name);
inline bool IsWinSeparator(char c) { return c == '\\' || c == '/'; }

} // namespace platform
