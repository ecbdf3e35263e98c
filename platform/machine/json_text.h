// Reading a JSON file of the machine folder (machine.json, the quarantine's manifest) as text:
// a syntax error names its line and column, and what the JSON reader would let through or give
// up on without saying where - a key named twice in one object (the reader keeps the last
// one), a number too large for a double ("1e400") - is refused naming the field it is in.
// Every message begins with the file's name.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "platform/support/result.h"

namespace platform {

Result<nlohmann::ordered_json> ParseJsonText(std::string_view text, const std::string& file);

} // namespace platform
