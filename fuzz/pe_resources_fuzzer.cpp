// The resource walk of a PE file (LoadLibraryA of a machine file for its cursors) and the
// icon/cursor decoding of what it finds, on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/resources/icon_image.h"
#include "platform/resources/pe_resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> file(data, size);
    auto resources = platform::resources::ReadPeResources(file);
    if (!resources) return 0;
    for (const auto& r : *resources) {
        auto bytes = file.subspan(r.fileOffset, r.size);
        if (r.type.name.empty() && (r.type.id == 12 || r.type.id == 14)) {
            platform::resources::PickFromGroup(bytes, r.type.id == 12, 32);
        } else if (r.type.name.empty() && (r.type.id == 1 || r.type.id == 3)) {
            platform::resources::DecodeIconResource(bytes, r.type.id == 1);
        }
    }
    return 0;
}
