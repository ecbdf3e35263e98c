// UTF-16LE text (as the registry editor's 5.00 files hold it) to UTF-8 for the host's
// terminal. A leading byte-order mark is dropped; an unpaired surrogate or an odd last
// byte becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string Utf16LeToUtf8(std::string_view bytes);

} // namespace platform
