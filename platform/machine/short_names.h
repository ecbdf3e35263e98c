// Short (8.3) names, given out deterministically from a folder's listing: a name that is
// already a valid 8.3 name is its own short name; every other name gets the first six
// usable characters of its base in capitals, "~N" and the first three of its extension,
// N counting up from 1 in listing order among the names that would otherwise collide
// ("Program Files" -> PROGRA~1, "Program Data" -> PROGRA~2).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// 1 to 8 characters, optionally a dot and 1 to 3 more, none of them a blank or one of
// . " / \ [ ] : ; = , + * ? < > | (capitals not required: names compare without case).
bool IsValidShortName(std::string_view name);

// The short name of every name, in the order given; `names` must be a whole folder in
// listing order, since the numbers depend on the neighbours.
std::vector<std::string> AssignShortNames(const std::vector<std::string>& names);

// The same names given out one at a time, as far into the listing as asked: a name's number
// depends only on the names before it and on the names that are their own short names, so a
// search of a large folder pays for each name when it hands it out, not for the whole folder
// at its first.
class ShortNameAssigner {
  public:
    // `names`: the whole folder in listing order; it must outlive the assigner.
    explicit ShortNameAssigner(const std::vector<std::string_view>& names);
    ShortNameAssigner(const ShortNameAssigner&) = delete;
    ShortNameAssigner& operator=(const ShortNameAssigner&) = delete;
    ~ShortNameAssigner();
    const std::string& Get(std::size_t i);

  private:
    struct State;
    std::vector<std::string_view> names_;
    std::vector<std::string> shortNames_; // given out so far, in listing order
    std::unique_ptr<State> state_;
};


} // namespace platform
