#include "platform/registry/key_handles.h"

#include <cstdint>
#include <unordered_map>

namespace platform::reghandles {
namespace {

struct Table {
    std::unordered_map<std::uintptr_t, OpenKey> entries;
    // Handle values as Windows hands them out: small multiples of four, far below the
    // predefined keys (0x80000000 and up).
    std::uintptr_t next = 0x100;
};

Table& TheTable() {
    static Table table;
    return table;
}

} // namespace

win::HKEY Add(OpenKey entry) {
    Table& table = TheTable();
    const std::uintptr_t value = table.next;
    table.next += 4;
    table.entries.emplace(value, std::move(entry));
    return reinterpret_cast<win::HKEY>(value);
}

OpenKey* Find(win::HKEY handle) {
    Table& table = TheTable();
    const auto it = table.entries.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == table.entries.end() ? nullptr : &it->second;
}

bool Remove(win::HKEY handle) {
    return TheTable().entries.erase(reinterpret_cast<std::uintptr_t>(handle)) != 0;
}

std::size_t Count() {
    return TheTable().entries.size();
}

} // namespace platform::reghandles
