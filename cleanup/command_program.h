// The program file that an autostart command starts, found on the machine as Windows looks
// for it: the quoted path, or, unquoted, the longest run of words up to a blank that names an
// existing file (so "C:\Program Files\Audio\mixer.exe" is the mixer even when a file
// "C:\Program" exists); a name without a folder is looked for in the system folder, then in
// the Windows folder.
#pragma once

#include <string>
#include <string_view>

// The text with environment variables expanded, whole whatever its length; empty when the
// expansion fails.
std::string ExpandEnvironment(const std::string& text);

// The path of the existing file that `command` (already expanded) starts, or empty when the
// command names no existing file.
std::string ExistingProgramOf(std::string_view command);
