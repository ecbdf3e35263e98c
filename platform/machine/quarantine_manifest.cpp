/*
 * Reads and writes the quarantine manifest as JSON. ParseQuarantineManifest checks the top-level
 * object, then hands each entry of "items" to ReadItem, refusing ids used twice and raising nextId
 * past every id it sees. WriteQuarantineManifest builds the same shape back, adding each item's
 * copy name and, for a path that is not UTF-8, its bytes in hexadecimal so that
 * ParseQuarantineManifest can restore the exact path. Every refusal goes through Bad, so its
 * message starts with the manifest's name and the field.
 */
#include "platform/machine/quarantine_manifest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <set>

#include "platform/machine/attribute_names.h"
#include "platform/machine/json_text.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

const std::string kWhere = std::string(kQuarantineFolder) + "/" + kQuarantineManifest;

Error Bad(const std::string& field, const std::string& what) {
    return Fail(kWhere + ": " + field + ": " + what);
}

Result<std::string> Text(const Json& item, const std::string& where, const char* key) {
    if (!item.contains(key)) return Bad(where + "." + key, "missing");
    if (!item[key].is_string()) return Bad(where + "." + key, "must be a text");
    return item[key].get<std::string>();
}

Result<std::uint64_t> Count(const Json& item, const std::string& where, const char* key) {
    // Top-level fields pass an empty `where`, so the field reads "nextId" and not ".nextId".
    const std::string field = where.empty() ? std::string(key) : where + "." + key;
    if (!item.contains(key)) return Bad(field, "missing");
    // Negative and fractional numbers are refused here, so the get below never sees a sign or a
    // fraction.
    if (!item[key].is_number_unsigned()) return Bad(field, "must be a whole number of 0 or more");
    return item[key].get<std::uint64_t>();
}

// With its default strict handler, dump throws type_error on invalid UTF-8, and that throw is the
// test.
bool IsUtf8(const std::string& text) {
    try {
        (void)Json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

// A path the program made may hold bytes of its code page that are not UTF-8, which JSON cannot
// carry: such a path is kept byte for byte in hexadecimal as well ("pathBytes").
std::string Hex(const std::string& bytes) {
    // Two lower-case digits per byte, high nibble first: the byte 0xE9 gives "e9", and "ab" gives
    // "6162".
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

std::optional<std::string> FromHex(const std::string& hex) {
    // An odd length, or any character outside 0-9 and a-f (upper-case included), refuses the whole
    // string, so Hex's output is the only form accepted.
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int value = 0;
        for (const char c : {hex[i], hex[i + 1]}) {
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        bytes += static_cast<char>(value);
    }
    return bytes;
}

bool IsSha256(const std::string& text) {
    return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

Result<QuarantineItem> ReadItem(const Json& item, const std::string& where) {
    if (!item.is_object()) return Bad(where, "must be an object");
    QuarantineItem kept;
    auto id = Count(item, where, "id");
    if (!id) return Fail(id.error());
    // Id 0 is refused because nextId starts at 1 and never hands it out.
    if (*id == 0) return Bad(where + ".id", "must be 1 or more");
    kept.id = *id;
    auto size = Count(item, where, "size");
    if (!size) return Fail(size.error());
    kept.size = *size;
    struct TextField {
        const char* key;
        std::string* target;
    } texts[] = {{"path", &kept.path}, {"sha256", &kept.sha256}, {"time", &kept.time},
                 {"operation", &kept.operation}};
    for (const TextField& f : texts) {
        auto text = Text(item, where, f.key);
        if (!text) return Fail(text.error());
        *f.target = *text;
    }
    // Checked only after all four texts are read, so a missing field is reported before a
    // malformed digest.
    if (!IsSha256(kept.sha256)) return Bad(where + ".sha256", "is not 64 lower-case hexadecimal digits");
    // "path" is still required above; when "pathBytes" is present its bytes replace the path read
    // there.
    if (item.contains("pathBytes")) {
        auto hex = Text(item, where, "pathBytes");
        if (!hex) return Fail(hex.error());
        const auto bytes = FromHex(*hex);
        if (!bytes) return Bad(where + ".pathBytes", "is not a hexadecimal byte string");
        kept.path = *bytes;
    }
    if (!item.contains("attributes") || !item["attributes"].is_array()) {
        return Bad(where + ".attributes", "must be a list of attribute names");
    }
    for (const Json& name : item["attributes"]) {
        // A non-string entry is reported as an unknown attribute, with its JSON shown.
        const auto bit = name.is_string() ? ParseAttributeName(name.get<std::string>()) : std::nullopt;
        if (!bit) return Bad(where + ".attributes", "unknown attribute " + name.dump());
        kept.attributes |= *bit;
    }
    return kept;
}

} // namespace

std::string QuarantineCopyName(std::uint64_t id) {
    return std::to_string(id) + ".bin";
}

Result<QuarantineManifest> ParseQuarantineManifest(std::string_view text) {
    auto parsed = ParseJsonText(text, kWhere);
    if (!parsed) return Fail(parsed.error());
    Json root = std::move(*parsed);
    if (!root.is_object()) return Bad("(top)", "must be an object");
    if (!root.contains("format") || root["format"] != 1) return Bad("format", "must be 1");
    if (!root.contains("items") || !root["items"].is_array()) return Bad("items", "must be a list");
    QuarantineManifest manifest;
    if (root.contains("nextId")) {
        auto next = Count(root, "", "nextId");
        if (!next) return Fail(next.error());
        // A missing nextId keeps the default 1; a stored 0 is raised to 1.
        manifest.nextId = std::max<std::uint64_t>(*next, 1);
    }
    std::vector<QuarantineItem>& items = manifest.items;
    std::set<std::uint64_t> ids;
    for (std::size_t i = 0; i < root["items"].size(); ++i) {
        const std::string where = "items[" + std::to_string(i) + "]";
        auto item = ReadItem(root["items"][i], where);
        if (!item) return Fail(item.error());
        // `insert` reports false for an id already seen, which names the second entry that uses
        // it.
        if (!ids.insert(item->id).second) return Bad(where + ".id", std::to_string(item->id) + " is used twice");
        // Keeps nextId past the largest id even when the stored value is lower: nextId 3 with
        // items 1 and 7 gives 8.
        manifest.nextId = std::max(manifest.nextId, item->id + 1);
        items.push_back(std::move(*item));
    }
    return manifest;
}

std::string WriteQuarantineManifest(const QuarantineManifest& manifest) {
    Json list = Json::array();
    for (const QuarantineItem& item : manifest.items) {
        Json entry = {{"id", item.id},
                      {"path", item.path},
                      {"size", item.size},
                      {"sha256", item.sha256},
                      {"attributes", AttributeNames(item.attributes)},
                      {"time", item.time},
                      {"operation", item.operation},
                      {"file", QuarantineCopyName(item.id)}};
        // Only non-UTF-8 paths get "pathBytes"; on reading, its presence decides which path wins.
        if (!IsUtf8(item.path)) entry["pathBytes"] = Hex(item.path);
        list.push_back(entry);
    }
    Json root;
    root["format"] = 1;
    root["nextId"] = manifest.nextId;
    root["items"] = list;
    // A path that is not UTF-8 shows with replacement characters; "pathBytes" keeps it.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace platform
