#include "platform/machine/short_names.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/support/text.h"

namespace platform {
namespace {

bool IsShortNameCharacter(char c) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
    if (static_cast<unsigned char>(c) <= 32) return false;
    switch (c) {
    case '.': case '"': case '/': case '\\': case '[': case ']': case ':': case ';':
    case '=': case ',': case '+': case '*': case '?': case '<': case '>': case '|':
        return false;
    default:
        return true;
    }
}

// Upper case, blanks and dots dropped, the characters that a short name cannot hold
// replaced by '_'.
std::string Basis(std::string_view text, std::size_t limit) {
    std::string out;
    for (const char c : text) {
        if (out.size() == limit) break;
        if (c == ' ' || c == '.') continue;
        out += IsShortNameCharacter(c) ? AsciiUpper(c) : '_';
    }
    return out;
}

struct ShortBasis {
    std::string base; // up to 6 characters
    std::string ext;  // with its dot, or empty
};

ShortBasis MakeBasis(std::string_view name) {
    const std::size_t start = name.find_first_not_of('.');
    name = start == std::string_view::npos ? std::string_view{} : name.substr(start);
    const std::size_t dot = name.rfind('.');
    ShortBasis basis;
    if (dot == std::string_view::npos) {
        basis.base = Basis(name, 6);
    } else {
        basis.base = Basis(name.substr(0, dot), 6);
        const std::string ext = Basis(name.substr(dot + 1), 3);
        if (!ext.empty()) basis.ext = "." + ext;
    }
    if (basis.base.empty()) basis.base = "_";
    return basis;
}

} // namespace

bool IsValidShortName(std::string_view name) {
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    if (base.empty() || base.size() > 8) return false;
    if (dot != std::string_view::npos && (ext.empty() || ext.size() > 3)) return false;
    for (const char c : base) {
        if (!IsShortNameCharacter(c)) return false;
    }
    for (const char c : ext) {
        if (!IsShortNameCharacter(c)) return false;
    }
    return true;
}

std::vector<std::string> AssignShortNames(const std::vector<std::string>& names) {
    std::vector<std::string> shortNames(names.size());
    std::unordered_set<std::string> taken;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (IsValidShortName(names[i])) {
            shortNames[i] = names[i];
            taken.insert(ToUpperAscii(names[i]));
        }
    }
    // Each name takes the lowest number whose short name is free. Numbers are only ever
    // taken, never freed, so the search of a basis goes on from where its last one ended:
    // linear in the folder's size, however many names share a basis.
    std::unordered_map<std::string, unsigned> nextOfBasis;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!shortNames[i].empty()) continue;
        const ShortBasis basis = MakeBasis(names[i]);
        unsigned& n = nextOfBasis.try_emplace(basis.base + '|' + basis.ext, 1).first->second;
        for (;; ++n) {
            const std::string tail = "~" + std::to_string(n);
            const std::string candidate =
                basis.base.substr(0, std::min<std::size_t>(6, 8 - tail.size())) + tail + basis.ext;
            if (taken.insert(candidate).second) {
                shortNames[i] = candidate;
                ++n;
                break;
            }
        }
    }
    return shortNames;
}

std::optional<std::size_t> FindByShortName(const std::vector<std::string>& names,
                                           std::string_view shortName) {
    const std::vector<std::string> shortNames = AssignShortNames(names);
    for (std::size_t i = 0; i < shortNames.size(); ++i) {
        if (EqualsNoCase(shortNames[i], shortName)) return i;
    }
    return std::nullopt;
}

} // namespace platform
