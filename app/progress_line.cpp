/*
 * Formats and draws the scan's progress line. ProgressText builds the text within the terminal's
 * width, Show rewrites the line with a carriage return and an erase-to-end-of-line escape no more
 * often than intervalMs, and Clear erases it; TerminalProgressLine makes one only when standard
 * error is a terminal.
 */
#include "app/progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace app {

std::string ProgressText(std::int32_t scanned, std::int32_t found, std::uint64_t elapsedMs,
                         std::string_view path, std::size_t width) {
    const std::uint64_t seconds = elapsedMs / 1000;
    char head[96];
    std::snprintf(head, sizeof head, "%d files scanned, %d found, %llu:%02llu", scanned, found,
                  static_cast<unsigned long long>(seconds / 60),
                  static_cast<unsigned long long>(seconds % 60));
    std::string text = head;
    // One column stays free; a width of 0 or 1 gives a limit of 0 and an empty text. Example:
    // width 80 gives limit 79; the head "12 files scanned, 1 found, 0:05" has 31 characters, room
    // is 79 - 31 - 2 = 46, and a 60-character path becomes "..." and its last 43 characters.
    const std::size_t limit = width > 1 ? width - 1 : 0;
    if (!path.empty() && text.size() + 2 < limit) {
        const std::size_t room = limit - text.size() - 2;
        text += "  ";
        if (path.size() <= room) {
            text += path;
        } else if (room > 3) {
            text += "...";
            text += path.substr(path.size() - (room - 3));
        }
    }
    // Cuts the head itself when it alone is wider than the limit.
    if (text.size() > limit) text.resize(limit);
    return text;
}

void ProgressLine::Show(std::int32_t scanned, std::int32_t found, std::uint64_t elapsedMs,
                        std::string_view path, std::uint64_t nowMs) {
    // The first call always draws; later ones within intervalMs of the last drawn one are dropped,
    // e.g. drawn at 1000, skipped at 1099, drawn at 1100.
    if (shown_ && nowMs - lastMs_ < intervalMs) return;
    lastMs_ = nowMs;
    shown_ = true;
    // Back to the line's start, the text, the rest of the old line erased.
    std::fprintf(terminal_, "\r%s\033[K",
                 ProgressText(scanned, found, elapsedMs, path, width_).c_str());
    std::fflush(terminal_);
}

void ProgressLine::Clear() {
    if (!shown_) return;
    shown_ = false;
    std::fputs("\r\033[K", terminal_);
    std::fflush(terminal_);
}

std::unique_ptr<ProgressLine> TerminalProgressLine() {
    // A pipe or file gets no line at all; a failed size query or a width of zero columns falls
    // back to 80.
    if (!::isatty(STDERR_FILENO)) return nullptr;
    struct winsize size {};
    const std::size_t width =
        ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
    return std::make_unique<ProgressLine>(stderr, width);
}

} // namespace app
