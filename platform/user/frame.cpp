// Non-client geometry: borders, caption bar and scroll bars around the client area.
#include "platform/user/window.h"

namespace platform::user {

// The edge is chosen with precedence: a thick frame is 4, else a dialog frame is kDialogFrame,
// else a border is 1; then a client edge adds 2 and a static edge adds 1. So WS_THICKFRAME with
// WS_EX_CLIENTEDGE gives 6 on each side. A caption needs both bits of WS_CAPTION.
Frame FrameOf(const Window& w) {
    Frame f;
    int edge = 0;
    const bool dialogFrame = (w.style & win::WS_DLGFRAME) || (w.exStyle & win::WS_EX_DLGMODALFRAME);
    if (w.style & win::WS_THICKFRAME) {
        edge = 4;
    } else if (dialogFrame) {
        edge = kDialogFrame;
    } else if (w.style & win::WS_BORDER) {
        edge = 1;
    }
    if (w.exStyle & win::WS_EX_CLIENTEDGE) edge += 2;
    if (w.exStyle & win::WS_EX_STATICEDGE) edge += 1;
    f.left = f.top = f.right = f.bottom = edge;
    if ((w.style & win::WS_CAPTION) == win::WS_CAPTION) {
        f.caption = kCaptionHeight;
        f.top += kCaptionHeight;
    }
    if (w.vscroll.shown) f.right += kScrollBarSize;
    if (w.hscroll.shown) f.bottom += kScrollBarSize;
    return f;
}

win::RECT ClientRectOnScreen(const Window& w) {
    Frame f = FrameOf(w);
    win::RECT r{w.rect.left + f.left, w.rect.top + f.top, w.rect.right - f.right,
                w.rect.bottom - f.bottom};
    // A window smaller than its frame gets an empty client rectangle at the frame's inner corner
    // instead of a negative size.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

} // namespace platform::user
