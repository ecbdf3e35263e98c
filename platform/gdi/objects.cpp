#include "platform/gdi/objects.h"

#include <cstdint>
#include <unordered_map>

namespace platform::gdi {

namespace {
struct Table {
    std::unordered_map<std::uintptr_t, std::unique_ptr<Object>> objects;
    // Starts well above the small numbers that FillRect reads as system colours and steps by
    // 4, as Windows handles do.
    std::uintptr_t next = 0x10000;
};
// Never destroyed: objects still alive at exit (a DC the program never released) would reach
// back into a table being torn down.
Table& TheTable() {
    static Table* table = new Table;
    return *table;
}
} // namespace

win::HGDIOBJ Register(std::unique_ptr<Object> object) {
    Table& t = TheTable();
    const std::uintptr_t value = t.next;
    t.next += 4;
    t.objects.emplace(value, std::move(object));
    return reinterpret_cast<win::HGDIOBJ>(value);
}

Object* Lookup(win::HGDIOBJ handle) {
    Table& t = TheTable();
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == t.objects.end() ? nullptr : it->second.get();
}

void Destroy(win::HGDIOBJ handle) {
    Table& t = TheTable();
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == t.objects.end() || it->second->stock) return;
    // Move the object out first: its destructor may release other handles of the table.
    std::unique_ptr<Object> doomed = std::move(it->second);
    t.objects.erase(it);
}

std::size_t LiveObjectCount() { return TheTable().objects.size(); }

void AddSelection(win::HGDIOBJ handle) {
    if (Object* o = Lookup(handle)) ++o->selections;
}

void DropSelection(win::HGDIOBJ handle) {
    Object* o = Lookup(handle);
    if (!o) return;
    if (o->selections > 0) --o->selections;
    if (o->selections == 0 && o->deletePending) Destroy(handle);
}

} // namespace platform::gdi
