#include "cleanup/autostart_rules.h"

namespace {

std::string_view WithoutLeadingQuote(std::string_view text) {
    if (!text.empty() && text.front() == '"') text.remove_prefix(1);
    return text;
}

bool EndsProgramName(std::string_view text, std::size_t at) {
    return at == text.size() || text[at] == ' ' || text[at] == '\t' || text[at] == '"';
}

} // namespace

bool NamesFileAsProgram(std::string_view command, std::string_view baseName) {
    if (baseName.empty()) return false;
    command = WithoutLeadingQuote(command);
    for (std::size_t at = command.find(baseName); at != std::string_view::npos;
         at = command.find(baseName, at + 1)) {
        if (at > 0 && command[at - 1] != '\\') continue;
        // Whatever precedes the name must be the program's own folder, not arguments.
        if (command.substr(0, at).find_first_of(" \t\"") != std::string_view::npos) return false;
        if (EndsProgramName(command, at + baseName.size())) return true;
    }
    return false;
}

AutostartRule MatchAutostartCommand(std::string_view data, std::string_view expansion,
                                    std::string_view filePath) {
    const std::size_t lastSlash = filePath.rfind('\\');
    if (lastSlash == std::string_view::npos || filePath.empty()) return AutostartRule::None;
    const std::string_view baseName = filePath.substr(lastSlash + 1);
    const bool noFolder = data.find('\\') == std::string_view::npos || data.front() == '\\';
    if (noFolder && NamesFileAsProgram(data, baseName)) {
        const bool inSystemFolder = filePath.find("\\system\\") != std::string_view::npos ||
                                    filePath.find("\\system32\\") != std::string_view::npos;
        return inSystemFolder ? AutostartRule::NameDelete : AutostartRule::NameKeep;
    }
    const auto beginsWithPath = [filePath](std::string_view candidate) {
        return WithoutLeadingQuote(candidate).substr(0, filePath.size()) == filePath;
    };
    return beginsWithPath(data) || beginsWithPath(expansion) ? AutostartRule::Path
                                                             : AutostartRule::None;
}
