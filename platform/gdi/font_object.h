// A font object is its LOGFONTA; the face it maps to is found (and cached) when text is first
// measured or drawn with it (font_engine.h).
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/objects.h"

namespace platform::gdi {

struct FontObject final : Object {
    static constexpr Kind kKind = Kind::Font;
    FontObject() : Object(kKind) {}
    win::LOGFONTA logfont{};
};

} // namespace platform::gdi
