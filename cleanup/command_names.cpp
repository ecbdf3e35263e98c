/*
 * Both naming tests fold ASCII case only. CommandNamesPath anchors the path at the command's start
 * and then judges the character that follows it, while CommandNamesBaseName slides the base name
 * across every position and accepts only a position bounded by separators.
 */
#include "cleanup/command_names.h"

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

bool IsOneOf(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

constexpr std::string_view TokenEnds = " \t\",";
// A backslash may come before a base name, as the last folder step of a path, but not after one,
// so it starts tokens without ending them.
constexpr std::string_view TokenStarts = " \t\",\\";

// The word after a blank goes on with the path when it holds a folder step of its own and is
// not an argument in its own right (an option, an absolute or a network path).
bool ContinuesPath(std::string_view rest) {
    const std::string_view word = rest.substr(0, rest.find_first_of(TokenEnds));
    if (word.empty() || word.front() == '/' || word.front() == '-' || word.front() == '\\')
        return false;
    if (word.find(':') != std::string_view::npos) return false;
    return word.find('\\') != std::string_view::npos;
}

} // namespace

bool CommandNamesPath(std::string_view command, std::string_view filePath) {
    if (filePath.empty()) return false;
    const bool quoted = !command.empty() && command.front() == '"';
    if (quoted) command.remove_prefix(1);
    if (command.size() < filePath.size() ||
        !SameText(command.substr(0, filePath.size()), filePath)) {
        return false;
    }
    const std::string_view rest = command.substr(filePath.size());
    if (rest.empty()) return true;
    // Within quotes a blank cannot end the path; only the closing quote can.
    if (quoted) return rest.front() == '"';
    // Example: for the file "c:\program" and the command "c:\program files\audio\mixer.exe", the
    // next word "files\audio\mixer.exe" holds a backslash, so the path goes on and there is no
    // match.
    if (rest.front() == ' ') return !ContinuesPath(rest.substr(1));
    return IsOneOf(rest.front(), TokenEnds);
}

bool CommandNamesBaseName(std::string_view command, std::string_view baseName) {
    if (baseName.empty() || command.size() < baseName.size()) return false;
    for (std::size_t at = 0; at + baseName.size() <= command.size(); ++at) {
        if (at > 0 && !IsOneOf(command[at - 1], TokenStarts)) continue;
        const std::size_t end = at + baseName.size();
        // Example: for "ray.exe" in "systray.exe", the position 4 is skipped because the 't'
        // before it is not a separator.
        if (end < command.size() && !IsOneOf(command[end], TokenEnds)) continue;
        if (SameText(command.substr(at, baseName.size()), baseName)) return true;
    }
    return false;
}
