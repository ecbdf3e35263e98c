// Reads the resource section of a PE file: every (type, name, language) leaf of the resource
// directory, with the bytes it points at. The file is untrusted: every offset is checked
// against the file before it is read, and a damaged directory gives fewer resources, never a
// read outside the file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::resources {

struct PeResourceKey {
    std::uint16_t id = 0;     // when `name` is empty
    std::string name;         // upper-case ASCII rendering of a string name
};

struct PeResource {
    PeResourceKey type;
    PeResourceKey name;
    std::uint16_t language = 0;
    std::uint32_t fileOffset = 0;
    std::uint32_t size = 0;
};

// Parses the whole file image. Returns nothing when the file is not a PE file; an empty list
// when it has no (readable) resources.
std::optional<std::vector<PeResource>> ReadPeResources(std::span<const std::uint8_t> file);

} // namespace platform::resources
