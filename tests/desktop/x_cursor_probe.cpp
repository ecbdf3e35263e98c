// Prints the X server's current cursor as the person sees it: "WIDTHxHEIGHT HOTX,HOTY
// OPAQUE" (OPAQUE: how many of its pixels are not transparent), read with the XFixes
// extension. The desktop tests ask it what hovering a button shows.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x_cursor_probe: no X display\n");
        return 2;
    }
    XFixesCursorImage* cursor = XFixesGetCursorImage(display);
    if (!cursor) {
        std::fprintf(stderr, "x_cursor_probe: the server tells no cursor image\n");
        return 2;
    }
    int opaque = 0;
    for (int i = 0; i < cursor->width * cursor->height; ++i) opaque += (cursor->pixels[i] >> 24) != 0;
    std::printf("%dx%d %d,%d %d\n", cursor->width, cursor->height, cursor->xhot, cursor->yhot, opaque);
    XFree(cursor);
    XCloseDisplay(display);
    return 0;
}
