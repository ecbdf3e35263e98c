/*
 * Looks up resources either in a table compiled into the program, installed by
 * SetProgramResources, or in the parsed PE resource list of a loaded module. FindResourceA,
 * LoadResource, LockResource and SizeofResource expose the result. A null module or the program's
 * own module reads the program table, which matches numbered types only. Names are numbers, "#n"
 * strings, or strings compared without case. FindResourceA keeps one handle per data pointer in a
 * map, and LoadResource and SizeofResource read the span back from that handle.
 */
#include "platform/resources/resource_table.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "platform/resources/modules.h"
#include "platform/resources/win_resources.h"

namespace platform::resources {

namespace {

// Holds only the pointer, null until SetProgramResources, so the installed table must stay alive
// for every later lookup.
const ResourceTable*& Program() {
    static const ResourceTable* table = nullptr;
    return table;
}

// "#123" names the number 123, as in Windows.
std::optional<win::WORD> NumberOf(win::LPCSTR name) {
    // A pointer value that IS_INTRESOURCE accepts is the number itself, as made by
    // MAKEINTRESOURCEA.
    if (win::IS_INTRESOURCE(name)) return static_cast<win::WORD>(reinterpret_cast<std::uintptr_t>(name));
    if (name[0] != '#') return std::nullopt;
    char* end = nullptr;
    unsigned long v = std::strtoul(name + 1, &end, 10);
    // Rejects "#" with no digits, trailing characters such as "#12x", and values above 65535; such
    // names are then matched as strings.
    if (end == name + 1 || *end || v > 0xFFFF) return std::nullopt;
    return static_cast<win::WORD>(v);
}

// Compares case-insensitively up to the shorter length, then is true only if both end together, so
// "abc" does not match "ABCD".
bool SameText(const char* a, const std::string& b) {
    size_t i = 0;
    for (; a[i] && i < b.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    }
    return !a[i] && i == b.size();
}

bool KeyMatches(win::LPCSTR wanted, const PeResourceKey& key) {
    // A key with an empty name is a numbered key. Since string names are never empty, "#0" cannot
    // match a string key.
    if (auto n = NumberOf(wanted)) return key.name.empty() && key.id == *n;
    return !key.name.empty() && SameText(wanted, key.name);
}

// A null module counts as the program.
bool IsProgram(win::HINSTANCE module) { return !module || module == ProgramModule(); }

} // namespace

void SetProgramResources(const ResourceTable* table) { Program() = table; }
const ResourceTable* ProgramResources() { return Program(); }

bool NameMatches(win::LPCSTR wanted, win::WORD id, const char* name) {
    if (!wanted) return false;
    if (auto n = NumberOf(wanted)) return !name && id == *n;
    return name && SameText(wanted, name);
}

std::optional<std::span<const unsigned char>> FindResourceData(win::HINSTANCE module, win::LPCSTR type,
                                                               win::LPCSTR name) {
    if (!type || !name) return std::nullopt;
    if (IsProgram(module)) {
        const ResourceTable* t = Program();
        if (!t) return std::nullopt;
        auto typeNumber = NumberOf(type);
        // A type given as a string never matches the program table.
        if (!typeNumber) return std::nullopt; // the program has numbered types only
        for (std::size_t i = 0; i < t->count; ++i) {
            const ResourceEntry& e = t->entries[i];
            // The first matching entry wins.
            if (e.type == *typeNumber && NameMatches(name, e.id, e.name)) return std::span(e.data, e.size);
        }
        return std::nullopt;
    }
    const auto* list = PeModuleResources(module);
    const auto* image = PeModuleImage(module);
    if (!list || !image) return std::nullopt;
    for (const PeResource& r : *list) {
        if (KeyMatches(type, r.type) && KeyMatches(name, r.name)) {
            // The span points into the module's image, so it stays valid only while that image
            // does.
            return std::span<const unsigned char>(image->data() + r.fileOffset, r.size);
        }
    }
    return std::nullopt;
}

const DialogTemplate* FindDialogTemplate(win::HINSTANCE module, win::LPCSTR name) {
    const ResourceTable* t = Program();
    if (!IsProgram(module) || !t || !name) return nullptr;
    for (std::size_t i = 0; i < t->dialogCount; ++i) {
        if (NameMatches(name, t->dialogs[i].id, nullptr)) return &t->dialogs[i];
    }
    return nullptr;
}

} // namespace platform::resources

namespace win {

namespace {
// Derives from HRSRC__ so that it can be returned as an HRSRC and cast back in LoadResource and
// SizeofResource.
struct FoundResource : HRSRC__ {
    std::span<const unsigned char> bytes;
};
// Nothing here erases entries, so a returned handle stays valid, and finding the same resource
// again returns the same handle.
std::map<const unsigned char*, std::unique_ptr<FoundResource>>& Found() {
    static std::map<const unsigned char*, std::unique_ptr<FoundResource>> found;
    return found;
}
} // namespace

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    auto data = platform::resources::FindResourceData(module, type, name);
    if (!data) return nullptr;
    auto& slot = Found()[data->data()];
    if (!slot) slot = std::make_unique<FoundResource>();
    // Reassigned on every find, so the size follows the latest lookup of data at this address.
    slot->bytes = *data;
    return slot.get();
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    if (!resource) return nullptr;
    // The HGLOBAL is the data pointer itself, which is why LockResource returns it unchanged and
    // FreeResource has nothing to release.
    return const_cast<unsigned char*>(static_cast<FoundResource*>(resource)->bytes.data());
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
    return resource ? static_cast<DWORD>(static_cast<FoundResource*>(resource)->bytes.size()) : 0;
}

BOOL FreeResource(HGLOBAL) { return FALSE; }

} // namespace win
