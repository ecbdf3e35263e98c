// File name patterns as Windows matches them in a search: without regard to case, with
//   *  any run of characters,
//   ?  one character, or none at a dot or at the end of the name ("a??.txt" finds "a.txt"),
//   a '*' followed by '.' that never crosses the name's last dot ("*.exe" is not "a.exe.txt"),
//   a '.' followed by '*', '?' or the pattern's end that also matches the end of the name,
//      so "*.*" finds names without a dot and "*." finds only them.
#pragma once

#include <string_view>

namespace platform {

bool HasWildcard(std::string_view text);
bool MatchesWildcard(std::string_view pattern, std::string_view name);

} // namespace platform
