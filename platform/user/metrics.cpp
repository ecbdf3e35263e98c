// GetSystemMetrics: the classic Windows sizes this window system draws with.
#include "platform/display/screen.h"
#include "platform/user/window.h"

namespace win {

// Maps an SM_ index to a size in pixels. Only the two screen sizes are read live from the current
// screen; every other listed index returns a fixed size, and any index not listed returns 0.
int GetSystemMetrics(int index) {
    using namespace platform::user;
    switch (index) {
    case SM_CXSCREEN: return platform::CurrentScreen().width();
    case SM_CYSCREEN: return platform::CurrentScreen().height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return kScrollBarSize;
    case SM_CYCAPTION: return kCaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return kDialogFrame;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    // Icons and cursors are square, so both axes share one value.
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    default: return 0;
    }
}

} // namespace win
