#include "platform/machine/win_path.h"

#include <algorithm>

#include "platform/support/text.h"

namespace platform {

bool HasInvalidNameCharacter(std::string_view name) {
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 32) return true;
        switch (c) {
        case '<': case '>': case ':': case '"': case '|': case '?': case '*':
            return true;
        default:
            break;
        }
    }
    return false;
}

ParsedWinPath ParseWinPath(std::string_view text) {
    ParsedWinPath result;
    const bool hasDrive = text.size() >= 3 && text[1] == ':' && IsWinSeparator(text[2]) &&
                          ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
    if (!hasDrive) {
        // Relative paths, "C:" alone (the current folder of C:) and UNC names: the machine
        // has no current folder and no network, so none of them names anything.
        result.error = win::ERROR_PATH_NOT_FOUND;
        return result;
    }
    result.path.drive = AsciiUpper(text[0]);
    result.path.parts.reserve(static_cast<std::size_t>(
        std::count_if(text.begin() + 3, text.end(), [](char c) { return IsWinSeparator(c); }) + 1));
    std::size_t pos = 3;
    while (pos <= text.size()) {
        std::size_t end = pos;
        while (end < text.size() && !IsWinSeparator(text[end])) ++end;
        const std::string_view part = text.substr(pos, end - pos);
        if (part.empty() || part == ".") {
            // doubled separator or "." : nothing
        } else if (part == "..") {
            if (!result.path.parts.empty()) result.path.parts.pop_back();
        } else if (HasInvalidNameCharacter(part)) {
            result.error = win::ERROR_INVALID_NAME;
            return result;
        } else {
            result.path.parts.emplace_back(part);
        }
        pos = end + 1;
    }
    result.path.trailingSeparator = text.size() > 3 && IsWinSeparator(text.back());
    // The length of the path as FormatWinPath writes it: "C:\" and the parts between separators.
    std::size_t length = 3;
    for (const std::string& part : result.path.parts)
        length += part.size() + 1;
    if (!result.path.parts.empty()) --length;
    if (length >= win::MAX_PATH) {
        result.error = win::ERROR_FILENAME_EXCED_RANGE;
    }
    return result;
}

bool IsAtOrBelow(std::string_view path, std::string_view folder) {
    if (folder.empty() || !StartsWithNoCase(path, folder)) return false;
    if (path.size() == folder.size()) return true;
    // "C:\" ends in its separator; every other folder path does not.
    return folder.back() == '\\' || path[folder.size()] == '\\';
}

std::string FormatWinPath(char drive, const std::vector<std::string>& parts, std::size_t count) {
    std::string out{drive, ':', '\\'};
    for (std::size_t i = 0; i < count && i < parts.size(); ++i) {
        if (i) out += '\\';
        out += parts[i];
    }
    return out;
}

} // namespace platform
