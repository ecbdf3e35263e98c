// Does an autostart command start a given file? The rules of the autostart search, on text
// that the caller has already lower-cased: the value's data, its expansion (environment
// variables replaced) and the infected file's full path.
#pragma once

#include <string_view>

enum class AutostartRule {
    None,         // the command does not start the file
    NameKeep,     // names the file without a folder, but the file lies outside the system folders
    NameDelete,   // the same, and the file lies in the system folder (system or system32)
    Path,         // the data or its expansion begins with the file's whole path
};

// Name rule: data without a folder (no backslash, or a leading one) whose program is the file:
// the file's base name stands at the start of the command or right after a backslash of the
// program's own path, and ends there (end, blank, tab or double quote). A base name that
// merely occurs inside another name or among the arguments does not count: cleaning ray.exe
// must not delete "systray.exe", cleaning l32.exe not "rundll32.exe shell32.dll,...".
// Path rule: otherwise, either candidate (the data, the expansion, each without one leading
// double quote) begins with the whole file path.
AutostartRule MatchAutostartCommand(std::string_view data, std::string_view expansion,
                                    std::string_view filePath);

// The program part of a name-rule match, exposed for tests.
bool NamesFileAsProgram(std::string_view command, std::string_view baseName);
