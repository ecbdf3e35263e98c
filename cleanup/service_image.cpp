#include "cleanup/service_image.h"

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i], b = prefix[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
        if (a != b) return false;
    }
    return true;
}

bool HasDriveLetter(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// Only a path with a folder step is taken as relative to the Windows folder: a bare name is
// looked for along the search path by the service control manager, so it names no one file.
bool IsRelativeWithFolder(std::string_view path) {
    const std::size_t end = path.find_first_of(" \t\"");
    const std::string_view first = path.substr(0, end);
    return !first.empty() && first.front() != '\\' && !HasDriveLetter(first) &&
           first.find('\\') != std::string_view::npos;
}

} // namespace

std::string ServiceImageCommand(std::string_view imagePath, std::string_view windowsDir) {
    const bool quoted = !imagePath.empty() && imagePath.front() == '"';
    std::string_view path = quoted ? imagePath.substr(1) : imagePath;
    std::string full;
    constexpr std::string_view systemRoot = "\\SystemRoot\\";
    constexpr std::string_view device = "\\??\\";
    if (StartsWithNoCase(path, systemRoot)) {
        full = std::string(windowsDir) + "\\" + std::string(path.substr(systemRoot.size()));
    } else if (StartsWithNoCase(path, device) && HasDriveLetter(path.substr(device.size()))) {
        full = std::string(path.substr(device.size()));
    } else if (IsRelativeWithFolder(path)) {
        full = std::string(windowsDir) + "\\" + std::string(path);
    } else {
        full = std::string(path);
    }
    return quoted ? "\"" + full : full;
}
