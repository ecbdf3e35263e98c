/*
 * Reads a registry hive file with hivex into a RegKey tree and writes changes back to it. Reading
 * walks the hive depth-first, copying every value and subkey. Writing opens the file again,
 * compares the tree as it was read with the tree as it is now and applies only the differences to
 * the open hive. hivex then commits the whole hive to a side file, whose bytes replace the
 * original through WriteFileAtomically. Each fallible hivex call is preceded by resetting errno,
 * so that Why can tell a system error from a damaged hive.
 */
#include "platform/registry/hive_file.h"

#include <hivex.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

namespace platform {
namespace {

// hivex hands out name and list buffers allocated with malloc. These owners close the hive and
// free the buffers on every return path.
struct HiveCloser {
    void operator()(hive_h* h) const { hivex_close(h); }
};
using Hive = std::unique_ptr<hive_h, HiveCloser>;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Owned = std::unique_ptr<T, FreeDeleter>;

// If errno is still 0 after a failed call, hivex set none, and the hive is reported as damaged.
// This only holds right after the caller has reset errno.
std::string Why() {
    return errno ? std::strerror(errno) : "damaged";
}

Error Refused(const std::filesystem::path& file, const std::string& what) {
    return Fail(file.string() + ": " + what);
}

std::string NodeName(hive_h* h, hive_node_h node) {
    // The name is copied by its length, not up to a NUL, so a name that holds a NUL survives
    // whole.
    const std::size_t len = hivex_node_name_len(h, node);
    Owned<char> name(hivex_node_name(h, node));
    return name ? std::string(name.get(), len) : std::string();
}

std::string ValueName(hive_h* h, hive_value_h value) {
    const std::size_t len = hivex_value_key_len(h, value);
    Owned<char> name(hivex_value_key(h, value));
    return name ? std::string(name.get(), len) : std::string();
}

// The value's type and bytes as the hive holds them.
// A hive's value type is any 32-bit number, most of them outside hivex's enumeration: it is
// carried through the enumeration's storage untouched, never read as one of its values.
static_assert(sizeof(hive_type) == sizeof(win::DWORD));

// The result points into `name` and `data` without owning them, so both must outlive it until
// hivex_node_set_values has run.
hive_set_value SetValue(char* name, win::DWORD type, std::vector<std::uint8_t>& data) {
    hive_set_value v{};
    v.key = name;
    std::memcpy(&v.t, &type, sizeof type);
    v.len = data.size();
    v.value = reinterpret_cast<char*>(data.data());
    return v;
}

bool RawValue(hive_h* h, hive_value_h handle, win::DWORD& type, std::vector<std::uint8_t>& data) {
    alignas(hive_type) win::DWORD t = 0;
    std::size_t len = 0;
    errno = 0;
    Owned<char> bytes(hivex_value_value(h, handle, reinterpret_cast<hive_type*>(&t), &len));
    if (!bytes) return false;
    type = t;
    const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes.get());
    data.assign(begin, begin + len);
    return true;
}

class Reader {
  public:
    Reader(hive_h* h, const std::filesystem::path& file) : h_(h), file_(file) {}

    Result<void> Read(hive_node_h node, RegKey& into, std::size_t depth) {
        if (depth > kMaxKeyDepth) return Refused(file_, "keys nested deeper than Windows allows");
        // A damaged hive can list a key below itself or in two places. Without this set, the
        // recursion would never end or would copy keys twice.
        if (!seen_.insert(node).second) return Refused(file_, "a key is listed twice (damaged hive)");
        errno = 0;
        Owned<hive_value_h> values(hivex_node_values(h_, node));
        if (!values) return Refused(file_, "cannot read the values of a key (" + Why() + ")");
        for (const hive_value_h* v = values.get(); *v; ++v) {
            RegValue value;
            value.name = ValueName(h_, *v);
            std::vector<std::uint8_t> data;
            if (!RawValue(h_, *v, value.type, data)) {
                return Refused(file_, "cannot read value \"" + value.name + "\" (" + Why() + ")");
            }
            // String values keep their UTF-16LE bytes through SetUnicodeData, and other types keep
            // their bytes as stored.
            if (IsStringType(value.type)) {
                SetUnicodeData(value, std::move(data));
            } else {
                value.data = std::move(data);
            }
            into.SetValue(std::move(value));
        }
        errno = 0;
        Owned<hive_node_h> children(hivex_node_children(h_, node));
        if (!children) return Refused(file_, "cannot read the subkeys of a key (" + Why() + ")");
        for (const hive_node_h* c = children.get(); *c; ++c) {
            SW_TRY(Read(*c, into.EnsureSubkey(NodeName(h_, *c)), depth + 1));
        }
        return {};
    }

  private:
    hive_h* h_;
    const std::filesystem::path& file_;
    std::set<hive_node_h> seen_;
};

// The entry of a hivex list (children or values) whose name is exactly `name`, or 0: names
// come from the hive as they are, and hivex's own look-ups stop at a NUL in a name.
template <typename Handle>
Handle Named(hive_h* h, Handle* list, std::string (*nameOf)(hive_h*, Handle), const std::string& name) {
    // Taking ownership first frees the list however the search ends.
    Owned<Handle> entries(list);
    if (!entries) return 0;
    for (const Handle* e = entries.get(); *e; ++e) {
        if (nameOf(h, *e) == name) return *e;
    }
    return 0;
}

hive_node_h ChildNamed(hive_h* h, hive_node_h node, const std::string& name) {
    return Named<hive_node_h>(h, hivex_node_children(h, node), NodeName, name);
}

hive_value_h ValueNamed(hive_h* h, hive_node_h node, const std::string& name) {
    return Named<hive_value_h>(h, hivex_node_values(h, node), ValueName, name);
}

// The bytes a value is stored with: strings in UTF-16LE.
std::vector<std::uint8_t> StoredBytes(const RegValue& value) {
    return IsStringType(value.type) ? UnicodeData(value) : value.data;
}

class Writer {
  public:
    explicit Writer(hive_h* h) : h_(h) {}

    // Removed subkeys are deleted first, then the values are rewritten if any differ, then new or
    // changed subkeys are recursed into, and unchanged subtrees are skipped. The first failing
    // hivex call returns false before anything is committed.
    bool Apply(hive_node_h node, const RegKey& before, const RegKey& after) {
        for (const auto& old : before.subkeys()) {
            if (after.FindSubkey(old->name())) continue;
            const hive_node_h child = ChildNamed(h_, node, old->name());
            // A removed key that the hive does not hold under its exact name counts as a failure.
            if (!child || hivex_node_delete_child(h_, child) != 0) return false;
        }
        if (before.values() != after.values() && !SetValues(node, before, after)) return false;
        for (const auto& sub : after.subkeys()) {
            const RegKey* old = before.FindSubkey(sub->name());
            if (old && SameContent(*old, *sub)) continue;
            // A new subkey is applied against an empty key, so all of its values and subkeys are
            // written.
            const RegKey empty(sub->name());
            const hive_node_h child = old ? ChildNamed(h_, node, old->name())
                                          : hivex_node_add_child(h_, node, sub->name().c_str());
            if (!child || !Apply(child, old ? *old : empty, *sub)) return false;
        }
        return true;
    }

  private:
    // A hive key's values can only be set all at once: values that did not change keep the
    // bytes and type the hive holds for them.
    bool SetValues(hive_node_h node, const RegKey& before, const RegKey& after) {
        std::vector<std::vector<std::uint8_t>> bytes;
        std::vector<std::string> names;
        std::vector<hive_set_value> set;
        // Reserving both vectors keeps the pointers handed to SetValue valid, because a
        // reallocation would move the characters of short strings.
        bytes.reserve(after.values().size());
        names.reserve(after.values().size());
        for (const RegValue& value : after.values()) {
            const RegValue* old = before.FindValue(value.name);
            win::DWORD type = value.type;
            std::vector<std::uint8_t> data;
            // An unchanged value is copied back raw from the hive, so its stored type and bytes
            // come through exactly. A changed, new or unreadable value is rebuilt from the tree.
            const hive_value_h stored = old && *old == value ? ValueNamed(h_, node, value.name) : 0;
            if (!stored || !RawValue(h_, stored, type, data)) data = StoredBytes(value);
            bytes.push_back(std::move(data));
            names.push_back(value.name);
            set.push_back(SetValue(names.back().data(), type, bytes.back()));
        }
        return hivex_node_set_values(h_, node, set.size(), set.data(), 0) == 0;
    }

    hive_h* h_;
};

// "/m/SYSTEM" gives "/m/.SYSTEM.commit", in the same folder as the hive.
std::filesystem::path CommitPath(const std::filesystem::path& file) {
    return file.parent_path() / ("." + file.filename().string() + ".commit");
}

} // namespace

// Deep copy: values are copied by assignment, and each subkey is copied recursively into a new
// owned key.
RegKey CopyKey(const RegKey& key) {
    RegKey copy(key.name());
    copy.values() = key.values();
    for (const auto& sub : key.subkeys()) copy.AttachSubkey(std::make_unique<RegKey>(CopyKey(*sub)));
    return copy;
}

Result<RegKey> ReadHive(const std::filesystem::path& file, std::string name) {
    errno = 0;
    Hive h(hivex_open(file.c_str(), 0));
    if (!h) return Refused(file, "not a registry hive file (" + Why() + ")");
    const hive_node_h root = hivex_root(h.get());
    if (!root) return Refused(file, "not a registry hive file (no root key)");
    RegKey key(std::move(name));
    SW_TRY(Reader(h.get(), file).Read(root, key, 0));
    return key;
}

Result<void> WriteHiveChanges(const std::filesystem::path& file, const RegKey& before,
                              const RegKey& after, Durability durability) {
    errno = 0;
    Hive h(hivex_open(file.c_str(), HIVEX_OPEN_WRITE));
    if (!h) return Refused(file, "cannot open for writing (" + Why() + ")");
    errno = 0;
    if (!Writer(h.get()).Apply(hivex_root(h.get()), before, after)) {
        return Refused(file, "cannot change (" + Why() + ")");
    }
    // hivex writes the whole hive to a file of its own; from there it replaces the hive as
    // every file of the machine is replaced, through the write faults.
    const std::filesystem::path commit = CommitPath(file);
    errno = 0;
    if (hivex_commit(h.get(), commit.c_str(), 0) != 0) {
        // errno is saved before unlink can change it, and the partial side file is removed.
        const std::string why = Why();
        ::unlink(commit.c_str());
        return Refused(file, "cannot write (" + why + ")");
    }
    // The side file is removed whether or not reading it succeeded, and only then is the original
    // replaced.
    auto bytes = ReadHostFile(commit);
    ::unlink(commit.c_str());
    if (!bytes) return Refused(file, bytes.error());
    const Result<void> written = WriteFileAtomically(file, *bytes, durability);
    if (!written) return Refused(file, written.error());
    return {};
}

} // namespace platform
