// What both SDL presenters do alike with the person's input: SDL's keys, buttons and wheel as
// the machine's input events, and the machine's cursors as SDL cursors.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>

#include "platform/display/presenter.h"

namespace platform {

// Fills `ev` from a key, mouse or wheel event of SDL (with the modifiers held now); false for
// any other event and for keys the machine has no code for. A mouse event's x, y are SDL's,
// in the coordinates of the SDL window it came to; a key's and the wheel's are left as they
// were (the caller knows where the mouse is).
bool TranslateSdlInput(const SDL_Event& e, InputEvent& ev);

// The host cursors made for the machine's cursors, each made once.
class SdlCursors {
  public:
    SdlCursors() = default;
    SdlCursors(const SdlCursors&) = delete;
    SdlCursors& operator=(const SdlCursors&) = delete;
    // Shows `shape` over every SDL window (none when it is neither standard nor an image).
    void Show(const CursorShape& shape);
    // Frees them, before SDL's video goes (the display went away: `lost`, nothing to free).
    void Free(bool lost);

  private:
    std::map<std::uintptr_t, SDL_Cursor*> cursors_; // by the machine's cursor handle
};

} // namespace platform
