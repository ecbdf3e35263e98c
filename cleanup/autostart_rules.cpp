/*
 * Tries the name rule first and returns as soon as it matches, so a bare-name command never
 * reaches the path comparison, even when its expansion also begins with the file's path.
 */
#include "cleanup/autostart_rules.h"

#include "cleanup/command_names.h"

AutostartRule MatchAutostartCommand(std::string_view data, std::string_view expansion,
                                    std::string_view filePath) {
    const std::size_t lastSlash = filePath.rfind('\\');
    if (lastSlash == std::string_view::npos || filePath.empty()) return AutostartRule::None;
    const std::string_view baseName = filePath.substr(lastSlash + 1);
    const bool noFolder = data.find('\\') == std::string_view::npos || data.front() == '\\';
    if (noFolder && CommandNamesBaseName(data, baseName)) {
        // Example: for the file "c:\windows\system32\abc.exe" and the data "abc.exe /s", the base
        // name "abc.exe" matches as a token and "\system32\" is found, so the result is
        // NameDelete.
        const bool inSystemFolder = filePath.find("\\system\\") != std::string_view::npos ||
                                    filePath.find("\\system32\\") != std::string_view::npos;
        return inSystemFolder ? AutostartRule::NameDelete : AutostartRule::NameKeep;
    }
    return CommandNamesPath(data, filePath) || CommandNamesPath(expansion, filePath)
               ? AutostartRule::Path
               : AutostartRule::None;
}
