// SHA-256 of bytes, as the quarantine records and checks its copies.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The digest in 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

} // namespace platform
