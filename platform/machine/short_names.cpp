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

struct ShortNameAssigner::State {
    std::unordered_set<std::string> taken;
    std::unordered_map<std::string, unsigned> nextOfBasis;
};

ShortNameAssigner::ShortNameAssigner(const std::vector<std::string_view>& names)
    : names_(names), state_(std::make_unique<State>()) {
    // The names that are their own short names, wherever they stand, are taken from the start.
    for (const std::string_view name : names_) {
        if (IsValidShortName(name)) state_->taken.insert(ToUpperAscii(name));
    }
    shortNames_.reserve(names_.size());
}

ShortNameAssigner::~ShortNameAssigner() = default;

const std::string& ShortNameAssigner::Get(std::size_t i) {
    while (shortNames_.size() <= i) {
        const std::string_view name = names_[shortNames_.size()];
        if (IsValidShortName(name)) {
            shortNames_.emplace_back(name);
            continue;
        }
        // Each name takes the lowest number whose short name is free. Numbers are only ever
        // taken, never freed, so the search of a basis goes on from where its last one ended:
        // linear in the folder's size, however many names share a basis.
        const ShortBasis basis = MakeBasis(name);
        unsigned& n = state_->nextOfBasis.try_emplace(basis.base + '|' + basis.ext, 1).first->second;
        for (;; ++n) {
            const std::string tail = "~" + std::to_string(n);
            std::string candidate = basis.base.substr(0, std::min<std::size_t>(6, 8 - tail.size())) + tail + basis.ext;
            if (state_->taken.insert(candidate).second) {
                shortNames_.push_back(std::move(candidate));
                ++n;
                break;
            }
        }
    }
    return shortNames_[i];
}

std::vector<std::string> AssignShortNames(const std::vector<std::string>& names) {
    ShortNameAssigner assigner(std::vector<std::string_view>(names.begin(), names.end()));
    std::vector<std::string> shortNames;
    shortNames.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        shortNames.push_back(assigner.Get(i));
    return shortNames;
}

} // namespace platform
