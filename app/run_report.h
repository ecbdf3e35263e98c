// The JSON report of a run (--report FILE): the program's version, the machine, when the run started and ended, every
// line of the results list as the list holds it and read back (result_line.h), the statistics,
// the restart question and its answer, how the scan ended and the program's exit status. Its
// schema is docs/report.schema.json. The file is replaced atomically: a reader sees the old
// report or the whole new one, also when the run ends early.
#pragma once

#include "app/run_watch.h"
#include "platform/support/result.h"

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace platform {
class Machine;
}

namespace app {

// What the report says of the machine: its folder, family and version, and whether it is the
// fresh default machine (whose folder is gone when the run has ended).
nlohmann::ordered_json MachineFacts(const platform::Machine& machine, bool freshDefault);

// The whole report, from the start-up's facts, what the watch saw and the scan state.
nlohmann::ordered_json BuildReport(const nlohmann::ordered_json& machine,
                                   std::chrono::system_clock::time_point started,
                                   std::chrono::system_clock::time_point ended,
                                   const RunRecord& record, int exitStatus);

// Writes `report` to `file` as a whole or not at all (a new file beside it, renamed over it).
platform::Result<void> WriteReport(const std::filesystem::path& file,
                                   const nlohmann::ordered_json& report);

} // namespace app
