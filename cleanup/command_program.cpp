#include "cleanup/command_program.h"

#include "platform/kernel/win_files.h"
#include "platform/kernel/win_system.h"

#include <cstring>
#include <vector>

namespace {

constexpr win::DWORD ExpansionChars = 261;

bool IsFile(const std::string& path) {
    const win::DWORD attributes = win::GetFileAttributesA(path.c_str());
    return attributes != win::INVALID_FILE_ATTRIBUTES &&
           (attributes & win::FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string Folder(win::UINT (*get)(win::LPSTR, win::UINT)) {
    char folder[260] = {};
    const win::UINT n = get(folder, sizeof folder);
    return n == 0 || n >= sizeof folder ? std::string() : std::string(folder);
}

// The file a program name stands for: a path as it is; a bare name in the system folder, then
// in the Windows folder.
std::string Resolve(std::string_view name) {
    if (name.empty()) return {};
    std::string path(name);
    if (path.find('\\') != std::string::npos) return IsFile(path) ? path : std::string();
    for (auto get : {&win::GetSystemDirectoryA, &win::GetWindowsDirectoryA}) {
        const std::string folder = Folder(get);
        if (!folder.empty() && IsFile(folder + "\\" + path)) return folder + "\\" + path;
    }
    return {};
}

} // namespace

std::string ExpandEnvironment(const std::string& text) {
    // A buffer that the call did not fill would still hold an earlier expansion: a longer one is
    // expanded again into a buffer of its own size.
    std::string expansion(ExpansionChars, '\0');
    win::DWORD needed =
        win::ExpandEnvironmentStringsA(text.c_str(), expansion.data(), ExpansionChars);
    if (needed > ExpansionChars) {
        expansion.assign(needed, '\0');
        needed = win::ExpandEnvironmentStringsA(text.c_str(), expansion.data(), needed);
        if (needed > expansion.size()) return {};
    }
    if (needed == 0) return {};
    expansion.resize(strnlen(expansion.c_str(), expansion.size()));
    return expansion;
}

std::string ExistingProgramOf(std::string_view command) {
    while (!command.empty() && (command.front() == ' ' || command.front() == '\t'))
        command.remove_prefix(1);
    if (!command.empty() && command.front() == '"') {
        command.remove_prefix(1);
        return Resolve(command.substr(0, command.find('"')));
    }
    // Every place where the program's path may end, the longest first.
    std::vector<std::size_t> ends;
    for (std::size_t at = 0; at < command.size(); ++at) {
        if (command[at] == ' ' || command[at] == '\t') ends.push_back(at);
    }
    ends.push_back(command.size());
    for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
        std::string program = Resolve(command.substr(0, *end));
        if (!program.empty()) return program;
    }
    return {};
}
