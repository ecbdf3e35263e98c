// The field readers of machine.json, shared by the files that read its sections: each
// failure names the file and the field ("machine.json: drives[1].type: ...").
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "platform/machine/machine_json.h"

namespace platform::jsonfields {

using Json = nlohmann::ordered_json;

inline Error Bad(const std::string& field, const std::string& what) {
    return Fail(std::string(kMachineFile) + ": " + field + ": " + what);
}

inline std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

inline Result<void> KnownKeys(const Json& object, const std::string& where,
                              std::initializer_list<const char*> keys) {
    if (!object.is_object()) return Bad(where, "must be an object");
    for (const auto& item : object.items()) {
        bool known = false;
        for (const char* key : keys) known = known || item.key() == key;
        if (!known) return Bad(where.empty() ? item.key() : where + "." + item.key(), "unknown field");
    }
    return {};
}

inline std::string Child(const std::string& where, const char* key) {
    return where.empty() ? key : where + "." + key;
}

inline Result<std::string> String(const Json& object, const std::string& where, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return Bad(Child(where, key), "missing");
    if (!it->is_string()) return Bad(Child(where, key), "must be a text");
    return it->get<std::string>();
}

inline Result<long long> Integer(const Json& value, const std::string& field, long long low, long long high) {
    const auto outOfRange = [&] {
        // A double's own digits would not be the ones written: name the number only when exact.
        return Bad(field, (value.is_number_float() ? std::string("the number") : value.dump()) +
                              " is out of range (" + std::to_string(low) + " to " + std::to_string(high) + ")");
    };
    if (value.is_number_float()) {
        // A whole number too large for 64 bits arrives as a double.
        const double x = value.get<double>();
        if (x == std::trunc(x) && (x < static_cast<double>(low) || x > static_cast<double>(high))) {
            return outOfRange();
        }
    }
    if (!value.is_number_integer()) return Bad(field, "must be a whole number");
    const long long n = value.is_number_unsigned()
                            ? static_cast<long long>(std::min<std::uint64_t>(
                                  value.get<std::uint64_t>(),
                                  static_cast<std::uint64_t>(std::numeric_limits<long long>::max())))
                            : value.get<long long>();
    if (n < low || n > high) return outOfRange();
    return n;
}

} // namespace platform::jsonfields
