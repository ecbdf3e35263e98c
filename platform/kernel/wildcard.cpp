/*
 * Matches file names against wildcard patterns with the DOS rules, ignoring ASCII case. Compile
 * turns the pattern into symbols. It gives DOS meanings to '?', to a '*' before a dot, and to a
 * '.' before a wildcard or at the pattern's end. MatchesWildcard then fills a match table from the
 * pattern's end, keeping only two rows.
 */
#include "platform/kernel/wildcard.h"

#include <string>
#include <vector>

#include "platform/support/text.h"

namespace platform {
namespace {

enum class Kind : char { Literal, Star, DosStar, DosQuestion, DosDot };

struct Symbol {
    Kind kind;
    char literal; // upper case
};

std::vector<Symbol> Compile(std::string_view pattern) {
    std::vector<Symbol> symbols;
    symbols.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (c == '?') {
            symbols.push_back({Kind::DosQuestion, 0});
        } else if (c == '*') {
            symbols.push_back({next == '.' ? Kind::DosStar : Kind::Star, 0});
        } else if (c == '.' && (next == '?' || next == '*' || next == '\0')) {
            symbols.push_back({Kind::DosDot, 0});
        } else {
            symbols.push_back({Kind::Literal, AsciiUpper(c)});
        }
    }
    return symbols;
}

} // namespace

bool HasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
    // These two patterns match any name, an empty one included. An empty pattern matches only an
    // empty name.
    if (pattern == "*" || pattern == "*.*") return true;
    const std::vector<Symbol> symbols = Compile(pattern);
    const std::size_t n = name.size();
    // This is npos when the name has no dot, and then DosStar behaves exactly like Star.
    const std::size_t lastDot = name.rfind('.');
    // after[j]: the symbols from i + 1 on match name[j..]; here[j]: the symbols from i on.
    // Filled from the pattern's end backwards, so the work is bounded by pattern x name.
    std::vector<char> after(n + 1, 0), here(n + 1, 0);
    after[n] = 1;
    for (std::size_t i = symbols.size(); i-- > 0;) {
        const Symbol s = symbols[i];
        for (std::size_t j = n + 1; j-- > 0;) {
            const bool more = j < n;
            bool ok = false;
            switch (s.kind) {
            case Kind::Star:
                ok = after[j] || (more && here[j + 1]);
                break;
            case Kind::DosStar:
                // A DosStar cannot swallow the name's last dot: "*.TXT" matches "A.B.TXT" but not
                // "A.TXT.BAK".
                ok = after[j] || (more && j != lastDot && here[j + 1]);
                break;
            case Kind::DosQuestion:
                ok = (more && name[j] != '.') ? after[j + 1] : after[j];
                break;
            case Kind::DosDot:
                // At the name's end a DosDot matches nothing, so "FILE.*" also matches "FILE".
                ok = more ? (name[j] == '.' && after[j + 1]) : after[j];
                break;
            case Kind::Literal:
                ok = more && AsciiUpper(name[j]) == s.literal && after[j + 1];
                break;
            }
            here[j] = ok;
        }
        after.swap(here);
    }
    return after[0];
}

} // namespace platform
