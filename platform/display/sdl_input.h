// What both SDL presenters do alike: starting SDL's video, waiting for the person's input,
// SDL's keys, buttons and wheel as the machine's input events, and the machine's cursors as
// SDL cursors.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>

#include "platform/display/presenter.h"

namespace platform {

// Starts SDL's video for windows drawn by SDL's own software paths, never OpenGL (the frames
// are copies of dirty rectangles, and a GL driver's threads crash when the display goes away
// under them, where plain X calls fail and are heard: x11_loss.h), leaving stop signals to the
// program (session_end.h). False when SDL cannot start it.
bool StartSdlVideo();

// Waits at most `maxWaitMs` for SDL's events and hands `take` each that came, until the display
// is `lost` (which `take` may find out); on a lost display the wait idles the clock.
void WaitForSdlEvents(const bool& lost, std::uint32_t maxWaitMs, const std::function<void(const SDL_Event&)>& take);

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
