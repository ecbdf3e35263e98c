// The registry as the machine holds it: two root keys (HKEY_LOCAL_MACHINE and
// HKEY_CURRENT_USER), each a tree of keys with values. Names keep the case they were written
// with and are compared without regard to case; values keep the order in which they were
// created. The tree knows nothing of files or of the Reg* calls: reg_file.h reads and writes
// it in the registry editor's text format, win_registry.h serves the program's calls on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

namespace platform {

// Value types, with Windows' numbers.
inline constexpr win::DWORD kRegNone = 0;
inline constexpr win::DWORD kRegSz = 1;
inline constexpr win::DWORD kRegExpandSz = 2;
inline constexpr win::DWORD kRegBinary = 3;
inline constexpr win::DWORD kRegDword = 4;
inline constexpr win::DWORD kRegMultiSz = 7;
inline constexpr win::DWORD kRegQword = 11;

struct RegValue {
    std::string name; // "" is the key's default value
    win::DWORD type = kRegNone;
    // The bytes as the single-byte ("A") calls see them: strings in the ANSI code page with
    // their terminating zero, DWORDs little-endian.
    std::vector<std::uint8_t> data;
};

class RegKey {
  public:
    explicit RegKey(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    const std::vector<RegValue>& values() const { return values_; }
    std::vector<RegValue>& values() { return values_; }
    const std::vector<std::unique_ptr<RegKey>>& subkeys() const { return subkeys_; }

    RegKey* FindSubkey(std::string_view name);
    const RegKey* FindSubkey(std::string_view name) const;
    // Finds or creates the direct subkey.
    RegKey& EnsureSubkey(std::string_view name);
    // Follows a path of names separated by backslashes; null when a part is missing.
    RegKey* FindPath(std::string_view path);
    RegKey& EnsurePath(std::string_view path);
    bool RemoveSubkey(std::string_view name);

    RegValue* FindValue(std::string_view name);
    const RegValue* FindValue(std::string_view name) const;
    // Replaces the data of an existing value (keeping its place) or appends a new one.
    void SetValue(RegValue value);
    bool RemoveValue(std::string_view name);

  private:
    std::string name_;
    std::vector<RegValue> values_;
    std::vector<std::unique_ptr<RegKey>> subkeys_;
};

struct RegistryTree {
    RegKey localMachine{"HKEY_LOCAL_MACHINE"};
    RegKey currentUser{"HKEY_CURRENT_USER"};
};

} // namespace platform
