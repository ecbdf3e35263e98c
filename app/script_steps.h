// Scripted runs: a text file drives the program as a person would, one step a line:
//
//   click CAPTION-OR-NUMBER      a button of the window in front, by its caption or its id
//   key ESC|ENTER|TAB|ALT+SPACE  a key pressed and released (Alt+Space: the system menu)
//   answer YES|NO|OK|CANCEL      the button of the question that is open or opens next
//   wait-label TEXT              until the main window's current-file label shows TEXT
//   print-list                   the results list, one line of standard output per list line
//   screenshot FILE              the main window's rectangle (or the screen) as PNG
//
// Blank lines and lines starting with '#' are skipped. A step that cannot happen within its
// time limit ends the run: the script records why, and the program's loops are asked to quit.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/display/automation.h"
#include "platform/support/result.h"

namespace app {

// Appends the steps of `text` to `script`; a line that is no step is refused with its number.
platform::Result<void> AddScriptSteps(const std::string& text, platform::automation::Script& script,
                                      std::ostream& out);

// What the program does offscreen without a script: "SCAN", the end of the run, the results
// list printed, screenshots into `shots` (when not empty), then the restart question answered
// Yes when it comes, else "OK".
void AddDefaultSteps(platform::automation::Script& script, std::ostream& out, const std::filesystem::path& shots);

} // namespace app
