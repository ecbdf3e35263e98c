// Does a command line (a Run value's data, a service's ImagePath) name a given file? Both rules
// compare whole names, never prefixes or pieces of other names, and ignore ASCII case, so a
// file called "C:\Program" never takes the commands of "C:\Program Files\..." for its own and
// "ray.exe" never takes "SysTray.Exe".
#pragma once

#include <string_view>

// The command begins with the file's whole path (after one leading double quote, if any) and
// the path ends there:
// - quoted: the closing quote (or the end of the command) follows;
// - unquoted: the end of the command, a double quote, a comma, a tab, or a blank that starts
//   the arguments. A blank followed by a word that carries the path on into a folder
//   ("C:\Program Files\Audio\mixer.exe" for the file "C:\Program") does not end it.
// So "c:\x\abc.exe.bak" does not name "c:\x\abc.exe": it is another file.
bool CommandNamesPath(std::string_view command, std::string_view filePath);

// The file's base name stands in the command as a whole token: before it the start of the
// command, a blank, a tab, a double quote, a backslash or a comma; after it the end, a blank,
// a tab, a double quote or a comma. "rundll32.exe evil.dll,Start" names "evil.dll";
// "SysTray.Exe" does not name "ray.exe", nor "Rundll32.exe" "l32.exe".
bool CommandNamesBaseName(std::string_view command, std::string_view baseName);
