/*
 * Registers the built-in window classes on the first call; a static flag, set before registering,
 * makes later calls return at once. Each class gets its procedure, a dialog flag (set only for
 * "#32770") and its class styles.
 */
#include "platform/user/builtin_classes.h"

#include "platform/user/system_menu.h"
#include "platform/user/window.h"

namespace platform::user {

void EnsureBuiltinClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    auto add = [](const char* name, win::WNDPROC proc, bool dialog, win::UINT style) {
        WindowClass c;
        c.name = name;
        c.proc = proc;
        c.dialog = dialog;
        c.style = style;
        RegisterBuiltinClass(std::move(c));
    };
    add("#32770", DialogClassProc, true, win::CS_SAVEBITS);
    add("Button", ButtonProc, false, win::CS_DBLCLKS);
    add("Static", StaticProc, false, 0);
    add("ListBox", ListBoxProc, false, win::CS_DBLCLKS);
    add("#32768", MenuProc, false, win::CS_SAVEBITS);
}

} // namespace platform::user
