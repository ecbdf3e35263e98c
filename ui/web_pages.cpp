/*
 * Copies the address into a FixedText<512> before handing it to the shell's "open" verb.
 */
#include "ui/web_pages.h"

#include "platform/shell/win_shell.h"
#include "platform/user/win_styles.h"
#include "state/fixed_text.h"

void OpenWebPage(const char* address) {
    FixedText<512> page;
    page.Set(address);
    win::ShellExecuteA(nullptr, "open", page.c_str(), nullptr, nullptr, win::SW_SHOWNORMAL);
}
