// Names compared without regard to ASCII case, as Windows compares paths, service names and key
// names.
#pragma once

#include <set>
#include <string>
#include <string_view>

// The name with A to Z made lower case: the key under which such a name is kept.
inline std::string AsciiLowerKey(std::string_view name) {
    std::string key(name);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return key;
}

class NameSet {
  public:
    void Add(std::string_view name) { names_.insert(AsciiLowerKey(name)); }
    bool Holds(std::string_view name) const { return names_.count(AsciiLowerKey(name)) != 0; }

  private:
    std::set<std::string> names_;
};
