// The scan's progress on a terminal: one line on standard error, rewritten in place while the
// scan goes (files scanned, found, elapsed time, the current file shortened to fit), cleared at
// the end. Only for an offscreen run whose standard error is a terminal: nothing of it reaches a
// pipe, a file or a CI log.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace app {

// The line's text, at most `width` - 1 characters (the cursor stays on the line): the counts
// and the time first, then as much of the path as fits, its start replaced by "..." when cut.
std::string ProgressText(std::int32_t scanned, std::int32_t found, std::uint64_t elapsedMs,
                         std::string_view path, std::size_t width);

class ProgressLine {
  public:
    // Writes to `terminal` (a terminal's stream), `width` columns wide.
    ProgressLine(std::FILE* terminal, std::size_t width) : terminal_(terminal), width_(width) {}
    // Rewrites the line (at most every `intervalMs` of `nowMs`, the first time at once).
    void Show(std::int32_t scanned, std::int32_t found, std::uint64_t elapsedMs,
              std::string_view path, std::uint64_t nowMs);
    // Clears the line, if one is shown.
    void Clear();

    static constexpr std::uint64_t intervalMs = 100;

  private:
    std::FILE* terminal_;
    std::size_t width_;
    bool shown_ = false;
    std::uint64_t lastMs_ = 0;
};

// A progress line for standard error when it is a terminal (its width asked of it), else null.
std::unique_ptr<ProgressLine> TerminalProgressLine();

} // namespace app
