// Does an autostart command start a given file? The rules of the autostart search, on text
// that the caller has already lower-cased: the value's data, its expansion (environment
// variables replaced) and the infected file's full path.
#pragma once

#include <string_view>

enum class AutostartRule {
    None,       // the command does not start the file
    NameKeep,   // names the file without a folder, but the file lies outside the system folders
    NameDelete, // the same, and the file lies in the system folder (system or system32)
    Path,       // the data or its expansion begins with the file's whole path
};

// Name rule: data without a folder (no backslash, or a leading one) that names the file's base
// name as a whole token (CommandNamesBaseName): "abc.exe /s", "rundll32.exe evil.dll,Start".
// Path rule: otherwise, either candidate (the data, the expansion) begins with the whole file
// path and the path ends there (CommandNamesPath).
AutostartRule MatchAutostartCommand(std::string_view data, std::string_view expansion,
                                    std::string_view filePath);
