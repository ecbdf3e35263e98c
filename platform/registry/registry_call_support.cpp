/*
 * Holds the helpers the registry calls share: the mapping of a requested access mask to key
 * rights, the conversion of A-call names to UTF-8, the splitting of subkey paths and the copying
 * of value data under the query convention.
 */
#include "platform/registry/registry_call_support.h"

#include "platform/registry/code_page.h"
#include "platform/registry/win_registry.h"

#include <cstring>

namespace platform::regcalls {

win::REGSAM EffectiveAccess(win::REGSAM desired) {
    // MAXIMUM_ALLOWED grants all key rights at once, whatever other bits are set.
    if (desired & win::MAXIMUM_ALLOWED) return win::KEY_ALL_ACCESS;
    // Bits outside the key and standard rights are dropped, and then each generic right adds its
    // key set. For example, GENERIC_READ gives KEY_READ.
    win::REGSAM access = desired & (win::KEY_ALL_ACCESS | win::STANDARD_RIGHTS_ALL);
    if (desired & win::GENERIC_ALL) access |= win::KEY_ALL_ACCESS;
    if (desired & win::GENERIC_READ) access |= win::KEY_READ;
    if (desired & win::GENERIC_WRITE) access |= win::KEY_WRITE;
    if (desired & win::GENERIC_EXECUTE) access |= win::KEY_EXECUTE;
    return access;
}

std::string NameFromAnsi(win::LPCSTR text) {
    return text ? codepage::AnsiToUtf8(text) : std::string();
}

bool HasLineBreak(std::string_view name) {
    return name.find_first_of("\r\n") != std::string_view::npos;
}

win::LSTATUS SplitPath(win::LPCSTR subKey, std::vector<std::string>& parts) {
    const std::string path = NameFromAnsi(subKey);
    // Example: "a\\b" gives "a" and "b", and "a\" gives "a". "\a" is refused.
    if (!path.empty() && path.front() == '\\') return win::ERROR_BAD_PATHNAME;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return kOk;
}

win::LSTATUS CopyData(const std::vector<std::uint8_t>& bytes, win::LPBYTE data,
                      win::LPDWORD cbData) {
    const auto size = static_cast<win::DWORD>(bytes.size());
    if (data) {
        // When a buffer is passed, cbData must point at its size.
        if (*cbData < size) {
            *cbData = size;
            return win::ERROR_MORE_DATA;
        }
        if (size) std::memcpy(data, bytes.data(), size);
    }
    // With no buffer, only the size is reported, and the status is still success.
    if (cbData) *cbData = size;
    return kOk;
}

} // namespace platform::regcalls
