// quarantine/manifest.json, read and written: the items in the order they were kept.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/quarantine.h"

namespace platform {

inline constexpr char kQuarantineManifest[] = "manifest.json";

struct QuarantineManifest {
    // The id the next item gets: ids are never given twice, also after a restore or a purge.
    std::uint64_t nextId = 1;
    std::vector<QuarantineItem> items;
};

// Every field checked; a failure names the file and the field ("quarantine/manifest.json:
// items[2].sha256: ...").
Result<QuarantineManifest> ParseQuarantineManifest(std::string_view text);
std::string WriteQuarantineManifest(const QuarantineManifest& manifest);

// The name of an item's copy in the quarantine folder: "<id>.bin".
std::string QuarantineCopyName(std::uint64_t id);

} // namespace platform
