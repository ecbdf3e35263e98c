// Region: a set of pixels made of rectangles, the value type behind every HRGN, every clip
// and the screen's dirty area. It wraps pixman's 32-bit region, so the algebra (union,
// intersection, difference) is pixman's and not ours. Coordinates follow RECT: left and top
// inside, right and bottom outside.
#pragma once

#include <pixman.h>

#include <span>
#include <vector>

#include "platform/win_types.h"

namespace platform {

class Region {
  public:
    Region(); // empty
    explicit Region(const win::RECT& rect); // an empty or inverted rectangle gives an empty region
    Region(int left, int top, int right, int bottom);
    // The union of the rectangles; empty and inverted ones add nothing.
    static Region FromRects(std::span<const win::RECT> rects);

    Region(const Region& other);
    Region(Region&& other) noexcept;
    Region& operator=(const Region& other);
    Region& operator=(Region&& other) noexcept;
    ~Region();

    bool IsEmpty() const;
    // Number of rectangles after pixman's banding (0 for an empty region).
    int RectCount() const;
    // The smallest rectangle holding the region; (0, 0, 0, 0) when empty.
    win::RECT Bounds() const;
    bool Contains(int x, int y) const;
    // The banded rectangles, top to bottom and left to right.
    std::vector<win::RECT> Rects() const;

    Region& Union(const Region& other);
    Region& Union(const win::RECT& rect);
    Region& Intersect(const Region& other);
    Region& Intersect(const win::RECT& rect);
    Region& Subtract(const Region& other);
    Region& Offset(int dx, int dy);
    void Clear();

    friend Region operator|(Region a, const Region& b) { return std::move(a.Union(b)); }
    friend Region operator&(Region a, const Region& b) { return std::move(a.Intersect(b)); }
    friend Region operator-(Region a, const Region& b) { return std::move(a.Subtract(b)); }
    friend bool operator==(const Region& a, const Region& b);

    pixman_region32_t* raw() { return &region_; }
    const pixman_region32_t* raw() const { return &region_; }

  private:
    pixman_region32_t region_;
};

} // namespace platform

namespace platform::gdi {

// HRGN <-> Region. A new handle owns a copy of the region until DeleteObject (or until
// SetWindowRgn hands it to a window, whose owner then deletes it).
win::HRGN NewRegionHandle(Region region);
// The region behind a handle; null when the handle names no region.
Region* RegionFromHandle(win::HRGN rgn);
// NULLREGION, SIMPLEREGION or COMPLEXREGION, as the region calls report a region.
int RegionKind(const Region& region);

} // namespace platform::gdi
