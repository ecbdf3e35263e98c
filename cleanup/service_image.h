// A service's ImagePath as a command line with a full path. Windows writes it in several forms:
// "%SystemRoot%\system32\x.exe" (expanded before this), "\SystemRoot\system32\drivers\x.sys"
// (the kernel's name for the Windows folder), "\??\C:\x\y.sys" (a device path), and
// "system32\drivers\x.sys" (relative to the Windows folder, as drivers are loaded) — each
// perhaps quoted, perhaps with arguments.
#pragma once

#include <string>
#include <string_view>

// The command with its path made full below `windowsDir` where the form asks for it; a leading
// double quote and everything after the path stay as they are. A command whose path is full
// already ("C:\...") or that names no path comes back unchanged.
std::string ServiceImageCommand(std::string_view imagePath, std::string_view windowsDir);
