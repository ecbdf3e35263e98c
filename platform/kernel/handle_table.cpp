/*
 * One program-wide table maps handle numbers to the kernel objects it owns: AddHandle takes
 * ownership and returns a new key, FindHandle and HandleAs look it up, and RemoveHandle destroys
 * the object. CloseHandle goes through the same table but refuses objects that have a close call
 * of their own.
 */
#include "platform/kernel/handle_table.h"

#include <cstdint>
#include <map>

#include "platform/kernel/win_errors.h"
#include "platform/kernel/win_handles.h"

namespace platform {
namespace {

struct Table {
    // Starts at 4 and only grows by 4 (4, 8, 12, ...), so null is never handed out and no key is
    // reused.
    std::uintptr_t next = 4;
    std::map<std::uintptr_t, std::unique_ptr<KernelObject>> objects;
};

Table& Handles() {
    static Table table;
    return table;
}

std::uintptr_t Key(win::HANDLE handle) { return reinterpret_cast<std::uintptr_t>(handle); }

} // namespace

win::HANDLE AddHandle(std::unique_ptr<KernelObject> object) {
    Table& t = Handles();
    const std::uintptr_t key = t.next;
    t.next += 4;
    t.objects.emplace(key, std::move(object));
    return reinterpret_cast<win::HANDLE>(key);
}

KernelObject* FindHandle(win::HANDLE handle) {
    Table& t = Handles();
    const auto it = t.objects.find(Key(handle));
    return it == t.objects.end() ? nullptr : it->second.get();
}

bool RemoveHandle(win::HANDLE handle) { return Handles().objects.erase(Key(handle)) > 0; }

std::size_t OpenHandleCount() { return Handles().objects.size(); }

} // namespace platform

namespace win {

BOOL CloseHandle(HANDLE hObject) {
    platform::KernelObject* object = platform::FindHandle(hObject);
    // An unknown handle and a search handle both give ERROR_INVALID_HANDLE; the search stays open
    // for FindClose.
    if (!object || !object->ClosedByCloseHandle()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    platform::RemoveHandle(hObject);
    return TRUE;
}

} // namespace win
