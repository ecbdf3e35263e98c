/*
 * Assembles the run's JSON report from three sources: the machine facts taken at start-up, the
 * RunRecord the watch kept, and the global scanState as it stands when BuildReport is called. Each
 * kept list line is read back through ParseResultLine, both times are written as UTC with
 * milliseconds, and WriteReport serialises the whole with two-blank indents before handing the
 * text to WriteFileAtomically.
 */
#include "app/run_report.h"

#include "app/result_line.h"
#include "cli/command_line.h"
#include "platform/machine/machine.h"
#include "platform/support/host_file.h"
#include "state/scan_state.h"

#include <cstdio>
#include <ctime>

namespace app {
namespace {

std::string IsoTime(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    const std::time_t seconds = system_clock::to_time_t(t);
    // The fraction comes from the millisecond count modulo 1000, because the time_t keeps whole
    // seconds only.
    const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count() % 1000;
    std::tm utc{};
    // gmtime_r breaks the seconds down as UTC, which is why the text ends in Z.
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(ms));
    return text;
}

// How far the scan came: never started, still running when the program ended, ended by the
// user's terminate command, or completed.
const char* ScanOutcome() {
    // A set keepReportList means the scan reached its end, and stopRequested then tells a user's
    // termination from completion; without it, a nonzero scanRunning means the program ended
    // mid-scan.
    if (scanState.keepReportList) return scanState.stopRequested ? "terminated" : "completed";
    return scanState.scanRunning ? "unfinished" : "not-started";
}

nlohmann::ordered_json Restart(const RunRecord& record) {
    // The answer stays JSON null when the question was never seen or was still on screen at the
    // last look; a requested restart counts as yes even when the question was not seen.
    nlohmann::ordered_json answer = nullptr;
    if (record.restartRequested) {
        answer = "yes";
    } else if (record.restartAsked && !record.restartShowing) {
        answer = "no";
    }
    return {
        {"asked", record.restartAsked}, {"answer", answer}, {"requested", record.restartRequested}};
}

} // namespace

nlohmann::ordered_json MachineFacts(const platform::Machine& machine, bool freshDefault) {
    // main takes these facts at start-up, while a fresh default machine still exists.
    const platform::OsVersion v = machine.version();
    return {
        {"folder", machine.folder().string()},
        {"fresh_default", freshDefault},
        {"family", platform::FamilyName(machine.profile().family)},
        {"version",
         {{"platform_id", v.platformId},
          {"major", v.major},
          {"minor", v.minor},
          {"build", v.build},
          {"service_pack", v.servicePack}}},
    };
}

// What the scan could not look at (the first ones it kept), each with its reason.
static nlohmann::ordered_json SkippedEntriesOf(const SkippedEntries& skipped) {
    // An empty array, not null, when nothing was skipped; the count under statistics comes
    // separately from skipped.count().
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const SkippedEntry& entry : skipped.entries())
        entries.push_back({{"path", entry.path}, {"reason", SkipReasonText(entry.reason)}});
    return entries;
}

nlohmann::ordered_json BuildReport(const nlohmann::ordered_json& machine,
                                   std::chrono::system_clock::time_point started,
                                   std::chrono::system_clock::time_point ended,
                                   const RunRecord& record, int exitStatus) {
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    // Each line keeps its text and adds what ParseResultLine reads from it.
    for (const std::string& line : record.lines)
        lines.push_back(ParseResultLine(line));
    // scanState is read at this call, so the statistics and scan outcome are those at the moment
    // the report is built.
    return {
        {"program", "scrubwell"},
        {"version", cli::Version()},
        {"machine", machine},
        {"started", IsoTime(started)},
        {"ended", IsoTime(ended)},
        {"scan", ScanOutcome()},
        {"lines", lines},
        {"statistics",
         {{"scanned", scanState.filesScanned},
          {"infected", scanState.filesInfected},
          {"removed", scanState.filesRemoved},
          {"skipped", scanState.skipped.count()}}},
        {"skipped", SkippedEntriesOf(scanState.skipped)},
        {"restart", Restart(record)},
        {"exit_status", exitStatus},
    };
}

platform::Result<void> WriteReport(const std::filesystem::path& file,
                                   const nlohmann::ordered_json& report) {
    // Texts of the list are single-byte Windows text: a byte that is no UTF-8 is replaced.
    const std::string text =
        report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    // The error names the file before the write's own reason, e.g. "cannot write the report
    // out.json: " followed by it.
    if (auto written = platform::WriteFileAtomically(file, text); !written)
        return platform::Fail("cannot write the report " + file.string() + ": " + written.error());
    return {};
}

} // namespace app
