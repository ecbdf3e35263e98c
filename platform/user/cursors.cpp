// LoadCursorA, LoadIconA, CopyIcon, SetCursor, DestroyCursor/DestroyIcon. The system cursors
// are drawn here; others come from a module's resources (the program's, or a PE file's).
#include "platform/user/cursors.h"

#include <map>
#include <memory>

#include "platform/display/presenter.h"
#include "platform/resources/resource_table.h"
#include "platform/resources/win_resources.h"
#include "platform/user/win_user.h"

namespace platform::user {

namespace {

// A handle's record: the image drawn for it, plus the flags SetCursor and DestroyIcon read.
struct IconRecord {
    resources::IconImage image;
    bool shared = false; // system cursors live for the whole run
    int standard = 0;    // a system cursor's number
};

// Process-wide table behind every handle. `all` owns each record through unique_ptr, so an
// IconImage pointer handed out by IconImageOf stays put while other handles are added or removed.
struct Icons {
    std::map<win::HICON, std::unique_ptr<IconRecord>> all;
    // Each Add takes this value and steps it by 4, so handles run 0x20000, 0x20004, and so on, and
    // an erased handle's value is never handed out again.
    std::uintptr_t next = 0x20000;
    win::HCURSOR current = nullptr;
    // Maps a system cursor's number to its one shared handle, so repeated LoadCursorA(nullptr, n)
    // calls with the same n return the same handle.
    std::map<std::uintptr_t, win::HCURSOR> system;
};

Icons& I() {
    static Icons icons;
    return icons;
}

win::HICON Add(resources::IconImage image, bool shared, int standard = 0) {
    auto h = reinterpret_cast<win::HICON>(I().next);
    I().next += 4;
    auto rec = std::make_unique<IconRecord>();
    rec->image = std::move(image);
    rec->shared = shared;
    rec->standard = standard;
    I().all.emplace(h, std::move(rec));
    return h;
}

// The classic arrow, 12 x 19: '#' black outline, '.' white inside.
resources::IconImage Arrow() {
    static const char* rows[] = {
        "#           ", "##          ", "#.#         ", "#..#        ", "#...#       ", "#....#      ",
        "#.....#     ", "#......#    ", "#.......#   ", "#........#  ", "#.....#####", "#..#..#     ",
        "#.# #..#    ", "##  #..#    ", "#    #..#   ", "     #..#   ", "      #..#  ", "      #..#  ",
        "       ##   ",
    };
    resources::IconImage img;
    img.width = 12;
    img.height = 19;
    img.argb.assign(12 * 19, 0);
    for (int y = 0; y < 19; ++y) {
        // The `rows[y][x]` test stops at a row's terminator, so a row shorter than 12 characters
        // (such as the 11-character one) leaves its remaining pixels at 0, with alpha 0 like the
        // spaces.
        for (int x = 0; x < 12 && rows[y][x]; ++x) {
            const char c = rows[y][x];
            if (c == '#') img.argb[static_cast<size_t>(y * 12 + x)] = 0xFF000000u;
            if (c == '.') img.argb[static_cast<size_t>(y * 12 + x)] = 0xFFFFFFFFu;
        }
    }
    return img;
}

std::optional<resources::IconImage> FromModule(win::HINSTANCE module, win::LPCSTR name, bool cursor) {
    // Three lookups, each of which ends in nullopt on a miss: the group directory by name, the
    // entry id PickFromGroup chooses from it, then that entry's image as an integer resource.
    auto group = resources::FindResourceData(module, cursor ? win::RT_GROUP_CURSOR : win::RT_GROUP_ICON, name);
    if (!group) return std::nullopt;
    auto id = resources::PickFromGroup(*group, cursor, 32);
    if (!id) return std::nullopt;
    auto data = resources::FindResourceData(module, cursor ? win::RT_CURSOR : win::RT_ICON, win::MAKEINTRESOURCEA(*id));
    if (!data) return std::nullopt;
    return resources::DecodeIconResource(*data, cursor);
}

} // namespace

const resources::IconImage* IconImageOf(win::HICON icon) {
    auto it = I().all.find(icon);
    // Points into the owned record and stays valid until DestroyIcon erases that handle.
    return it == I().all.end() ? nullptr : &it->second->image;
}

win::HICON NewIconHandle(resources::IconImage image) { return Add(std::move(image), false); }

} // namespace platform::user

namespace win {

using namespace platform::user;

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (!name) return nullptr;
    if (!instance) {
        // System cursors: every number gets the arrow; the set of shapes is the arrow alone.
        if (!IS_INTRESOURCE(name)) return nullptr;
        auto key = reinterpret_cast<std::uintptr_t>(name);
        // operator[] inserts a null slot on the first request for a number, so the arrow is built
        // only on that first request.
        auto& slot = I().system[key];
        // The number is kept as `standard`, which SetCursor passes to the presenter instead of the
        // image.
        if (!slot) slot = Add(Arrow(), true, static_cast<int>(key));
        return slot;
    }
    auto img = FromModule(instance, name, true);
    // Each successful module load makes a new, destroyable handle, even when the same resource is
    // loaded twice.
    return img ? Add(std::move(*img), false) : nullptr;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    // A null instance takes the system-cursor path, so a system icon is the same shared arrow
    // handle as the cursor of that number.
    if (!instance) return LoadCursorA(nullptr, name);
    auto img = FromModule(instance, name, false);
    return img ? Add(std::move(*img), false) : nullptr;
}

HICON CopyIcon(HICON icon) {
    const auto* img = IconImageOf(icon);
    // Add takes the image by value, so the copy owns its own image; it is not shared and has
    // standard 0, so a copy of a system cursor can be destroyed and is shown by its image.
    return img ? Add(*img, false) : nullptr;
}

BOOL DestroyIcon(HICON icon) {
    auto it = I().all.find(icon);
    if (it == I().all.end()) return FALSE;
    // Shared system cursors report success but stay in the table, because LoadCursorA keeps
    // handing out the same handle.
    if (it->second->shared) return TRUE;
    // Clearing `current` keeps GetCursor from returning a handle whose record is gone.
    if (I().current == icon) I().current = nullptr;
    I().all.erase(it);
    return TRUE;
}

BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = I().current;
    I().current = cursor;
    // The presenter hears only of changes; setting the current handle again just returns it.
    if (cursor != old) {
        // The person sees the new shape: the system's own for a standard cursor, the image
        // with its hot spot for one from a program's resources.
        auto it = I().all.find(cursor);
        platform::CursorShape shape;
        shape.handle = reinterpret_cast<std::uintptr_t>(cursor);
        // An unknown handle, null included, still reaches the presenter, with standard 0 and no
        // image taken from a record.
        if (it != I().all.end()) {
            shape.standard = it->second->standard;
            if (!shape.standard) shape.image = &it->second->image;
        }
        platform::ShowCursorShape(shape);
    }
    return old;
}

HCURSOR GetCursor() { return I().current; }

} // namespace win
