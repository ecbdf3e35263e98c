/*
 * Wraps a pixman_region32_t in a value type that owns it. Every constructor leaves region_
 * initialized and the destructor releases it, so every path must init the struct before any other
 * pixman call on it. Empty and inverted rectangles are filtered out before they reach pixman,
 * where a negative width cast to unsigned would become huge. The set operations change the region
 * in place and return *this so calls can chain, and the free operators in the header are built on
 * them by value.
 */
#include "platform/gdi/region.h"

#include <utility>

namespace platform {

namespace {
// Proper means a positive width and height; (5, 5, 5, 9) has zero width and is not.
bool IsProper(const win::RECT& r) { return r.left < r.right && r.top < r.bottom; }
} // namespace

Region::Region() { pixman_region32_init(&region_); }

Region::Region(const win::RECT& rect) : Region(rect.left, rect.top, rect.right, rect.bottom) {}

Region::Region(int left, int top, int right, int bottom) {
    // Same test as IsProper, so the unsigned width and height below are always positive; (10, 0,
    // 5, 8) gives an empty region.
    if (left < right && top < bottom) {
        pixman_region32_init_rect(&region_, left, top, static_cast<unsigned>(right - left),
                                  static_cast<unsigned>(bottom - top));
    } else {
        pixman_region32_init(&region_);
    }
}

Region Region::FromRects(std::span<const win::RECT> rects) {
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(rects.size());
    for (const win::RECT& r : rects) {
        if (IsProper(r)) boxes.push_back({r.left, r.top, r.right, r.bottom});
    }
    Region result;
    if (boxes.empty()) return result;
    // result already holds an initialized empty region, which is released before init_rects
    // initializes the struct again; without this that first region would leak.
    pixman_region32_fini(&result.region_);
    // init_rects sorts, bands and merges whatever order the boxes come in.
    if (!pixman_region32_init_rects(&result.region_, boxes.data(), static_cast<int>(boxes.size()))) {
        // When pixman fails, the struct is initialized again as empty so the destructor still has
        // a valid region to release.
        pixman_region32_init(&result.region_);
    }
    return result;
}

Region::Region(const Region& other) {
    pixman_region32_init(&region_);
    pixman_region32_copy(&region_, &other.region_);
}

// The fresh empty region goes to other, which stays valid for its destructor or a later
// assignment.
Region::Region(Region&& other) noexcept {
    pixman_region32_init(&region_);
    std::swap(region_, other.region_);
}

Region& Region::operator=(const Region& other) {
    if (this != &other) pixman_region32_copy(&region_, &other.region_);
    return *this;
}

// Swapping hands the old region to other, which frees it when it is destroyed.
Region& Region::operator=(Region&& other) noexcept {
    std::swap(region_, other.region_);
    return *this;
}

Region::~Region() { pixman_region32_fini(&region_); }

bool Region::IsEmpty() const { return !pixman_region32_not_empty(&region_); }

int Region::RectCount() const { return pixman_region32_n_rects(&region_); }

win::RECT Region::Bounds() const {
    // Checked first because pixman's extents of an empty region need not be zero.
    if (IsEmpty()) return {0, 0, 0, 0};
    const pixman_box32_t* e = pixman_region32_extents(&region_);
    return {e->x1, e->y1, e->x2, e->y2};
}

bool Region::Contains(int x, int y) const {
    return pixman_region32_contains_point(&region_, x, y, nullptr) != 0;
}

std::vector<win::RECT> Region::Rects() const {
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&region_, &n);
    std::vector<win::RECT> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
    return out;
}

Region& Region::Union(const Region& other) {
    pixman_region32_union(&region_, &region_, &other.region_);
    return *this;
}

Region& Region::Union(const win::RECT& rect) {
    // An empty or inverted rectangle adds nothing, so the region stays as it is.
    if (IsProper(rect)) {
        pixman_region32_union_rect(&region_, &region_, rect.left, rect.top,
                                   static_cast<unsigned>(rect.right - rect.left),
                                   static_cast<unsigned>(rect.bottom - rect.top));
    }
    return *this;
}

Region& Region::Intersect(const Region& other) {
    pixman_region32_intersect(&region_, &region_, &other.region_);
    return *this;
}

Region& Region::Intersect(const win::RECT& rect) {
    // Intersecting with an empty rectangle leaves nothing, so the region is cleared instead of
    // passing a negative size to pixman.
    if (!IsProper(rect)) {
        Clear();
        return *this;
    }
    pixman_region32_intersect_rect(&region_, &region_, rect.left, rect.top,
                                   static_cast<unsigned>(rect.right - rect.left),
                                   static_cast<unsigned>(rect.bottom - rect.top));
    return *this;
}

Region& Region::Subtract(const Region& other) {
    pixman_region32_subtract(&region_, &region_, &other.region_);
    return *this;
}

Region& Region::Offset(int dx, int dy) {
    pixman_region32_translate(&region_, dx, dy);
    return *this;
}

void Region::Clear() { pixman_region32_clear(&region_); }

bool operator==(const Region& a, const Region& b) {
    // Two empty regions are equal whatever extents pixman left behind in them.
    if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() && b.IsEmpty();
    return pixman_region32_equal(&a.region_, &b.region_) != 0;
}

} // namespace platform
