// Small helpers of the registry tests: bytes from text, 5.00 files from UTF-8 text, the files
// in data/, and a value's A data as text.
#pragma once

#include "platform/registry/code_page.h"
#include "platform/registry/reg_file.h"
#include "platform/registry/tree.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace platform::testing {

inline std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// A "Version 5.00" file as the registry editor writes it: UTF-16LE with a byte-order mark.
inline std::vector<std::uint8_t> Utf16File(std::string_view utf8) {
    std::vector<std::uint8_t> out{0xFF, 0xFE};
    for (char16_t u : codepage::Utf8ToUtf16(utf8)) {
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return out;
}

// A file of data/ (the build names the folder).
inline std::vector<std::uint8_t> PeerFile(const std::string& name) {
    std::ifstream in(std::string(SW_REGISTRY_TEST_DATA) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string DataText(const RegValue& value) {
    return {value.data.begin(), value.data.end()};
}

} // namespace platform::testing
