// The registry as the machine holds it: two root keys (HKEY_LOCAL_MACHINE and
// HKEY_CURRENT_USER), each a tree of keys with values. Names keep the case they were written
// with and are compared without regard to case; values keep the order in which they were
// created; subkeys are kept in the order Windows lists them (by upper-cased name). The tree
// knows nothing of files or of the Reg* calls: reg_file.h reads and writes it in the registry
// editor's text format, registry_calls.h serves the program's calls on it.
//
// Names are UTF-8 (see code_page.h); the A calls convert them from and to Windows-1252.
#pragma once

#include "platform/win_types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Value types, with Windows' numbers.
inline constexpr win::DWORD kRegNone = 0;
inline constexpr win::DWORD kRegSz = 1;
inline constexpr win::DWORD kRegExpandSz = 2;
inline constexpr win::DWORD kRegBinary = 3;
inline constexpr win::DWORD kRegDword = 4;
inline constexpr win::DWORD kRegMultiSz = 7;
inline constexpr win::DWORD kRegQword = 11;

// The types whose data the A calls see converted to the ANSI code page.
inline bool IsStringType(win::DWORD type) {
    return type == kRegSz || type == kRegExpandSz || type == kRegMultiSz;
}

// Windows' own limits: a key name of 255 characters, 512 levels of keys, value names of
// 16383 characters. They also keep every walk of the tree shallow.
inline constexpr std::size_t kMaxKeyNameChars = 255;
inline constexpr std::size_t kMaxKeyDepth = 512;
inline constexpr std::size_t kMaxValueNameChars = 16383;

struct RegValue {
    std::string name; // "" is the key's default value
    win::DWORD type = kRegNone;
    // The bytes as the single-byte ("A") calls see them: strings in the ANSI code page with
    // their terminating zero, DWORDs little-endian.
    std::vector<std::uint8_t> data;
    // String data as a Unicode source (a "Version 5.00" file) gave it, in UTF-16LE, kept only
    // where `data` cannot give it back (characters outside the code page, odd lengths), so
    // that a round trip through that format loses nothing. Any write through the A calls
    // replaces the value and drops it.
    std::optional<std::vector<std::uint8_t>> unicodeData;

    bool operator==(const RegValue&) const = default;
};

// Sets string data from UTF-16LE bytes: the A form is converted from them, and the bytes are
// kept in unicodeData when the A form cannot give them back.
void SetUnicodeData(RegValue& value, std::vector<std::uint8_t> utf16);
// The data in UTF-16LE, as a Unicode caller (or a "Version 5.00" export) sees a string value.
std::vector<std::uint8_t> UnicodeData(const RegValue& value);

class RegKey {
  public:
    explicit RegKey(std::string name = {}) : name_(std::move(name)) {}
    // Moving hands over the contents; handles to either key's old place see it deleted.
    RegKey(RegKey&& other) noexcept;
    RegKey& operator=(RegKey&& other) noexcept;

    const std::string& name() const { return name_; }
    const std::vector<RegValue>& values() const { return values_; }
    std::vector<RegValue>& values() { return values_; }
    const std::vector<std::unique_ptr<RegKey>>& subkeys() const { return subkeys_; }

    RegKey* FindSubkey(std::string_view name);
    const RegKey* FindSubkey(std::string_view name) const;
    // Finds or creates the direct subkey (a new one takes the name as written).
    RegKey& EnsureSubkey(std::string_view name);
    // Follows a path of names separated by backslashes (empty parts are skipped); null when
    // a part is missing. An empty path is the key itself.
    RegKey* FindPath(std::string_view path);
    const RegKey* FindPath(std::string_view path) const;
    RegKey& EnsurePath(std::string_view path);
    // Removes the direct subkey with everything below it.
    bool RemoveSubkey(std::string_view name);
    // Takes the direct subkey out of the tree without destroying it, and puts one back;
    // used to undo a deletion that could not be saved.
    std::unique_ptr<RegKey> DetachSubkey(std::string_view name);
    RegKey& AttachSubkey(std::unique_ptr<RegKey> key);

    RegValue* FindValue(std::string_view name);
    const RegValue* FindValue(std::string_view name) const;
    // Position of the value in creation order, or -1.
    std::ptrdiff_t ValueIndex(std::string_view name) const;
    // Replaces the type and data of an existing value (keeping its place and the case of its
    // name) or appends a new one.
    void SetValue(RegValue value);
    bool RemoveValue(std::string_view name);
    // Puts a value back at a position (undo of a removal); the index is clamped.
    void InsertValue(std::size_t index, RegValue value);

    // Value lines of the key's file that the registry cannot hold (data the registry editor
    // would pass over, such as "x"=dword:zz), kept as written so that saving the tree gives
    // them back. The Reg* calls do not see them.
    const std::vector<std::string>& keptLines() const { return keptLines_; }
    void KeepLine(std::string line);

    // A token that lives exactly as long as this key: handles watch it to notice that their
    // key was deleted (ERROR_KEY_DELETED) or that the whole tree was replaced.
    std::weak_ptr<const void> Watch() const;

  private:
    std::vector<std::unique_ptr<RegKey>>::const_iterator LowerBound(std::string_view name) const;

    std::string name_;
    std::vector<RegValue> values_;
    std::vector<std::string> keptLines_;
    std::vector<std::unique_ptr<RegKey>> subkeys_; // ordered by upper-cased name
    mutable std::shared_ptr<const int> life_;      // made on the first Watch()
};

// Same names (exactly), values (in order) and subkeys, all the way down.
bool SameContent(const RegKey& a, const RegKey& b);

struct RegistryTree {
    RegKey localMachine{"HKEY_LOCAL_MACHINE"};
    RegKey currentUser{"HKEY_CURRENT_USER"};
    // Keys of the other root keys a machine's file may hold (HKEY_USERS, HKEY_CLASSES_ROOT,
    // ...), in the order the file first named them. The program's calls do not reach them;
    // they are kept so that a save of the machine loses none of its keys.
    std::vector<std::unique_ptr<RegKey>> otherRoots;

    RegKey* FindOtherRoot(std::string_view name);
    RegKey& EnsureOtherRoot(std::string_view name);
};

bool SameContent(const RegistryTree& a, const RegistryTree& b);

} // namespace platform
