// The outline of a skinned window: a region made from a bitmap, one rectangle per horizontal
// run of pixels that differ from a key colour (mode non-zero) or that equal it (mode zero).
#pragma once

#include "platform/user/win_user.h"
#include "ui/region_batch.h"

// A region owned by the caller, or null (no bitmap, or no device context or pixel buffer).
// A bitmap with no pixel inside gives an empty region, not null.
win::HRGN MakeRegionFromBitmap(win::HBITMAP bitmap, win::COLORREF key, int mode);
// The same, telling `trace` how the rectangle batches went.
win::HRGN MakeRegionFromBitmap(win::HBITMAP bitmap, win::COLORREF key, int mode, RegionBuildTrace* trace);
