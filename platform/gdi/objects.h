// The table of GDI objects behind the handles (HBITMAP, HBRUSH, HPEN, HFONT, HRGN, HDC).
// A handle is a number that is never reused, so a deleted handle stays invalid instead of
// naming some later object. Objects selected into a DC count their selections: a selected
// brush, pen or font that the program deletes goes when its last DC lets it go.
#pragma once

#include <memory>

#include "platform/win_types.h"

namespace platform::gdi {

enum class Kind { Bitmap, Brush, Pen, Font, Region, Dc };

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const Kind kind;
    bool stock = false;         // never deleted
    int selections = 0;         // DCs holding it selected
    bool deletePending = false; // DeleteObject came while it was selected
};

// Takes the object into the table and returns its new handle.
win::HGDIOBJ Register(std::unique_ptr<Object> object);
// The object behind a handle, or null for a handle that names nothing (or a deleted object).
Object* Lookup(win::HGDIOBJ handle);
// Removes the object and frees it. Stock objects are kept.
void Destroy(win::HGDIOBJ handle);
// How many objects the table holds (tests look for leaks with it).
std::size_t LiveObjectCount();

template <typename T> T* LookupAs(win::HGDIOBJ handle) {
    Object* o = Lookup(handle);
    return o && o->kind == T::kKind ? static_cast<T*>(o) : nullptr;
}

// Handle type conversions.
template <typename H> H As(win::HGDIOBJ h) { return static_cast<H>(h); }
inline win::HGDIOBJ Obj(const void* h) { return const_cast<void*>(h); }

// Selection bookkeeping used by SelectObject and by DC deletion.
void AddSelection(win::HGDIOBJ handle);
void DropSelection(win::HGDIOBJ handle); // deletes a pending object at its last release

} // namespace platform::gdi
