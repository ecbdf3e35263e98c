// Cursors and icons held by the window system, and the cursor currently shown (for the
// presenter that draws it and for tests).
#pragma once

#include "platform/resources/icon_image.h"
#include "platform/win_types.h"

namespace platform::user {

// The image behind a cursor or icon handle; null for unknown handles.
const resources::IconImage* IconImageOf(win::HICON icon);
// A new handle that owns the image.
win::HICON NewIconHandle(resources::IconImage image);

} // namespace platform::user
