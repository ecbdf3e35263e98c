/*
 * Turns a style name written in the resource script into its numeric flag from the window-system
 * headers, for the parser's style expressions. A fixed table of name and value pairs is searched
 * in order. A name not in the table gives nullopt, which the parser reports as an unknown style.
 * Numbers never reach this lookup, because the parser tries them first.
 */
#include "platform/resources/compiler/style_names.h"

#include <utility>

#include "platform/user/win_user.h"

namespace platform::resources::compiler {

std::optional<std::uint32_t> StyleValue(std::string_view name) {
    using namespace win;
    // Built once, on the first call, as a function-local static. A flag must be added here before
    // a script can name it.
    static const std::pair<std::string_view, std::uint32_t> kNames[] = {
        {"WS_POPUP", WS_POPUP}, {"WS_CHILD", WS_CHILD}, {"WS_VISIBLE", WS_VISIBLE}, {"WS_DISABLED", WS_DISABLED},
        {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS}, {"WS_CLIPCHILDREN", WS_CLIPCHILDREN}, {"WS_CAPTION", WS_CAPTION},
        {"WS_BORDER", WS_BORDER}, {"WS_DLGFRAME", WS_DLGFRAME}, {"WS_VSCROLL", WS_VSCROLL},
        {"WS_HSCROLL", WS_HSCROLL}, {"WS_SYSMENU", WS_SYSMENU}, {"WS_THICKFRAME", WS_THICKFRAME},
        {"WS_GROUP", WS_GROUP}, {"WS_TABSTOP", WS_TABSTOP}, {"WS_MINIMIZEBOX", WS_MINIMIZEBOX},
        {"WS_EX_TRANSPARENT", WS_EX_TRANSPARENT}, {"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE},
        {"WS_EX_STATICEDGE", WS_EX_STATICEDGE}, {"DS_SETFONT", DS_SETFONT}, {"DS_MODALFRAME", DS_MODALFRAME},
        {"DS_CENTER", DS_CENTER}, {"DS_3DLOOK", DS_3DLOOK}, {"BS_PUSHBUTTON", BS_PUSHBUTTON},
        {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON}, {"BS_GROUPBOX", BS_GROUPBOX}, {"BS_OWNERDRAW", BS_OWNERDRAW},
        {"BS_FLAT", BS_FLAT}, {"SS_LEFT", SS_LEFT}, {"SS_CENTER", SS_CENTER}, {"SS_RIGHT", SS_RIGHT},
        {"SS_BITMAP", SS_BITMAP}, {"SS_NOTIFY", SS_NOTIFY}, {"SS_NOPREFIX", SS_NOPREFIX},
        {"SS_CENTERIMAGE", SS_CENTERIMAGE}, {"LBS_NOTIFY", LBS_NOTIFY}, {"LBS_SORT", LBS_SORT},
        {"LBS_USETABSTOPS", LBS_USETABSTOPS}, {"LBS_NOINTEGRALHEIGHT", LBS_NOINTEGRALHEIGHT},
        {"LBS_DISABLENOSCROLL", LBS_DISABLENOSCROLL},
    };
    // The comparison is exact and case-sensitive, so ws_child is unknown, and the first matching
    // entry wins.
    for (auto& [n, v] : kNames) {
        if (n == name) return v;
    }
    return std::nullopt;
}

} // namespace platform::resources::compiler
