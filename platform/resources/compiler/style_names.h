// Names the resource script may use in style expressions, with their values.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::resources::compiler {

std::optional<std::uint32_t> StyleValue(std::string_view name);

} // namespace platform::resources::compiler
