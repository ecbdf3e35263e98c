// The start-up's eye on the run: from the program's message loops (their idle hook) it reads
// what the screen shows - the results list as it stands, whether the restart question is up -
// and keeps the progress line of a terminal going while the scan runs. Read only: it neither
// clicks nor types.
#pragma once

#include "app/progress_line.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace app {

struct RunRecord {
    std::vector<std::string> lines; // the results list, as it last held them
    bool restartAsked = false;      // the restart question was seen
    bool restartShowing = false;    // ... and was still up when last looked
    bool restartRequested = false;  // the program asked the machine to restart
};

class RunWatch {
  public:
    // `progress` may be null: no progress line.
    explicit RunWatch(std::unique_ptr<ProgressLine> progress);
    ~RunWatch();
    RunWatch(const RunWatch&) = delete;
    RunWatch& operator=(const RunWatch&) = delete;

    // Reads the screen now (the idle hook does it whenever the loops wait).
    void Look();
    // The run is over: the progress line goes.
    void End();
    const RunRecord& record() const { return record_; }

  private:
    std::unique_ptr<ProgressLine> progress_;
    RunRecord record_;
    int idleId_ = 0;
    std::uint64_t scanStartMs_ = 0;
    bool scanSeen_ = false;
};

} // namespace app
