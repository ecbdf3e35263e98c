// The quarantine's manifest on arbitrary bytes: a refused one names the manifest; an accepted
// one is written and read back to the same items and the same next id.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/machine/quarantine_manifest.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool SameItems(const platform::QuarantineManifest& a, const platform::QuarantineManifest& b) {
    if (a.nextId != b.nextId || a.items.size() != b.items.size()) return false;
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        const platform::QuarantineItem& x = a.items[i];
        const platform::QuarantineItem& y = b.items[i];
        if (x.id != y.id || x.path != y.path || x.size != y.size || x.sha256 != y.sha256 || x.attributes != y.attributes ||
            x.time != y.time || x.operation != y.operation) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = platform::ParseQuarantineManifest(text);
    if (!parsed) {
        Check(parsed.error().rfind("quarantine/manifest.json: ", 0) == 0);
        return 0;
    }
    const auto again = platform::ParseQuarantineManifest(platform::WriteQuarantineManifest(*parsed));
    Check(again.ok());
    Check(SameItems(*parsed, *again));
    return 0;
}
