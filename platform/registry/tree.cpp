/*
 * Keeps the key tree. Each key owns its subkeys through unique_ptr in a vector kept sorted by
 * case-insensitive name, which is searched with lower_bound, while values sit in creation order
 * and are searched linearly. Path walks split on backslashes and skip empty parts. Detach, attach
 * and insert by index let the calls undo a change that could not be saved. Watch hands out a
 * lazily made token whose expiry tells handles their key is gone, and moves reset it on both
 * sides.
 */
#include "platform/registry/tree.h"

#include "platform/registry/code_page.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

// Calls `step` with every non-empty part of a backslash-separated path, in order, until it
// returns false.
template <typename Step> bool ForEachPart(std::string_view path, Step step) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start && !step(path.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

} // namespace

void SetUnicodeData(RegValue& value, std::vector<std::uint8_t> utf16) {
    // The UTF-16 bytes are kept only when converting the A form back does not give the same bytes;
    // an odd-length input, for one, cannot match.
    value.data = codepage::Utf16BytesToAnsi(utf16);
    if (codepage::AnsiToUtf16Bytes(value.data) == utf16) {
        value.unicodeData.reset();
    } else {
        value.unicodeData = std::move(utf16);
    }
}

std::vector<std::uint8_t> UnicodeData(const RegValue& value) {
    if (value.unicodeData) return *value.unicodeData;
    return codepage::AnsiToUtf16Bytes(value.data);
}

RegKey::RegKey(RegKey&& other) noexcept
    : name_(std::move(other.name_)), values_(std::move(other.values_)),
      keptLines_(std::move(other.keptLines_)), subkeys_(std::move(other.subkeys_)) {
    // The new key takes no token, and the source's watchers expire, so handles to the old place
    // see the key deleted.
    other.life_.reset();
}

RegKey& RegKey::operator=(RegKey&& other) noexcept {
    if (this != &other) {
        name_ = std::move(other.name_);
        values_ = std::move(other.values_);
        keptLines_ = std::move(other.keptLines_);
        subkeys_ = std::move(other.subkeys_);
        // Assignment also drops this key's own token: handles that watched the overwritten key
        // expire as well.
        life_.reset();
        other.life_.reset();
    }
    return *this;
}

std::vector<std::unique_ptr<RegKey>>::const_iterator
RegKey::LowerBound(std::string_view name) const {
    // This relies on subkeys_ being sorted by CompareNoCase; EnsureSubkey and AttachSubkey insert
    // at this same bound to keep that order.
    return std::lower_bound(subkeys_.begin(), subkeys_.end(), name,
                            [](const std::unique_ptr<RegKey>& key, std::string_view n) {
                                return codepage::CompareNoCase(key->name(), n) < 0;
                            });
}

const RegKey* RegKey::FindSubkey(std::string_view name) const {
    const auto it = LowerBound(name);
    if (it == subkeys_.end() || !codepage::EqualNoCase((*it)->name(), name)) return nullptr;
    return it->get();
}

RegKey* RegKey::FindSubkey(std::string_view name) {
    // The non-const overload reuses the const lookup; the const_cast only restores the constness
    // of this key itself.
    return const_cast<RegKey*>(std::as_const(*this).FindSubkey(name));
}

RegKey& RegKey::EnsureSubkey(std::string_view name) {
    const auto it = LowerBound(name);
    if (it != subkeys_.end() && codepage::EqualNoCase((*it)->name(), name)) return **it;
    // Inserting at the lower bound keeps the order, and the new key keeps the name's case as
    // written.
    return **subkeys_.insert(it, std::make_unique<RegKey>(std::string(name)));
}

const RegKey* RegKey::FindPath(std::string_view path) const {
    const RegKey* key = this;
    ForEachPart(path, [&](std::string_view part) {
        // A missing part makes key null and the false return stops the walk, so null is returned;
        // with no parts the key itself is returned.
        key = key->FindSubkey(part);
        return key != nullptr;
    });
    return key;
}

RegKey* RegKey::FindPath(std::string_view path) {
    return const_cast<RegKey*>(std::as_const(*this).FindPath(path));
}

RegKey& RegKey::EnsurePath(std::string_view path) {
    RegKey* key = this;
    ForEachPart(path, [&](std::string_view part) {
        key = &key->EnsureSubkey(part);
        return true;
    });
    return *key;
}

bool RegKey::RemoveSubkey(std::string_view name) {
    return DetachSubkey(name) != nullptr;
}

std::unique_ptr<RegKey> RegKey::DetachSubkey(std::string_view name) {
    const auto it = LowerBound(name);
    if (it == subkeys_.end() || !codepage::EqualNoCase((*it)->name(), name)) return nullptr;
    // The const_iterator from LowerBound is turned into an iterator by its distance from the
    // start.
    auto pos = subkeys_.begin() + (it - subkeys_.cbegin());
    std::unique_ptr<RegKey> key = std::move(*pos);
    subkeys_.erase(pos);
    return key;
}

RegKey& RegKey::AttachSubkey(std::unique_ptr<RegKey> key) {
    const auto it = LowerBound(key->name());
    // A subkey with the same name, in any case, is replaced and destroyed along with everything
    // below it.
    if (it != subkeys_.end() && codepage::EqualNoCase((*it)->name(), key->name())) {
        auto pos = subkeys_.begin() + (it - subkeys_.cbegin());
        *pos = std::move(key);
        return **pos;
    }
    return **subkeys_.insert(it, std::move(key));
}

std::ptrdiff_t RegKey::ValueIndex(std::string_view name) const {
    // The first case-insensitive match wins.
    for (std::size_t i = 0; i < values_.size(); ++i) {
        if (codepage::EqualNoCase(values_[i].name, name)) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

const RegValue* RegKey::FindValue(std::string_view name) const {
    const auto i = ValueIndex(name);
    return i < 0 ? nullptr : &values_[static_cast<std::size_t>(i)];
}

RegValue* RegKey::FindValue(std::string_view name) {
    return const_cast<RegValue*>(std::as_const(*this).FindValue(name));
}

void RegKey::SetValue(RegValue value) {
    // An existing value keeps its name's case and its place; only type, data and unicodeData
    // change.
    if (RegValue* existing = FindValue(value.name)) {
        existing->type = value.type;
        existing->data = std::move(value.data);
        existing->unicodeData = std::move(value.unicodeData);
        return;
    }
    values_.push_back(std::move(value));
}

bool RegKey::RemoveValue(std::string_view name) {
    const auto i = ValueIndex(name);
    if (i < 0) return false;
    values_.erase(values_.begin() + i);
    return true;
}

void RegKey::InsertValue(std::size_t index, RegValue value) {
    // The clamp keeps an undo in range when values were removed after the index was taken.
    index = std::min(index, values_.size());
    values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
}

void RegKey::KeepLine(std::string line) {
    // Exact duplicate lines are kept only once.
    if (std::find(keptLines_.begin(), keptLines_.end(), line) == keptLines_.end()) {
        keptLines_.push_back(std::move(line));
    }
}

std::weak_ptr<const void> RegKey::Watch() const {
    // life_ is mutable so that a const key can make its token on first use; the weak_ptr expires
    // when the key is destroyed or moved from.
    if (!life_) life_ = std::make_shared<const int>(0);
    return life_;
}

bool SameContent(const RegKey& a, const RegKey& b) {
    // Names compare exactly, and RegValue's == includes unicodeData, so a case change or a dropped
    // Unicode form counts as a difference.
    if (a.name() != b.name() || a.values() != b.values() || a.keptLines() != b.keptLines()) {
        return false;
    }
    if (a.subkeys().size() != b.subkeys().size()) return false;
    for (std::size_t i = 0; i < a.subkeys().size(); ++i) {
        if (!SameContent(*a.subkeys()[i], *b.subkeys()[i])) return false;
    }
    return true;
}

RegKey* RegistryTree::FindOtherRoot(std::string_view name) {
    for (const auto& root : otherRoots) {
        if (codepage::EqualNoCase(root->name(), name)) return root.get();
    }
    return nullptr;
}

RegKey& RegistryTree::EnsureOtherRoot(std::string_view name) {
    if (RegKey* root = FindOtherRoot(name)) return *root;
    // New roots are appended, keeping the order in which they were first named.
    return *otherRoots.emplace_back(std::make_unique<RegKey>(std::string(name)));
}

bool SameContent(const RegistryTree& a, const RegistryTree& b) {
    if (!SameContent(a.localMachine, b.localMachine) || !SameContent(a.currentUser, b.currentUser)) {
        return false;
    }
    // Other roots are compared by position, so the same roots in another order differ.
    if (a.otherRoots.size() != b.otherRoots.size()) return false;
    for (std::size_t i = 0; i < a.otherRoots.size(); ++i) {
        if (!SameContent(*a.otherRoots[i], *b.otherRoots[i])) return false;
    }
    return true;
}

} // namespace platform
