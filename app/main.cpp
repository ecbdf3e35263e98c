// Start-up of scrubwell, as the system's loader and run-time start a Windows program: read the
// command line, pick the machine, enter the program's process in its table, then run the
// application object. A script (--script or SCRUBWELL_SCRIPT, or the default one when no person
// can see the screen) drives the program through the same input a person gives. On the way a
// watch keeps the terminal's progress line and the record for the report (--report).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/program_options.h"
#include "app/run_end.h"
#include "app/run_report.h"
#include "app/run_watch.h"
#include "app/script_steps.h"
#include "platform/display/presenter.h"
#include "platform/display/session_end.h"
#include "platform/framework/framework.h"
#include "platform/kernel/program_process.h"
#include "platform/machine/machine.h"
#include "platform/machine/startup.h"
#include "platform/user/other_programs.h"
#include "demo/demo_machine.h"
#include "state/scan_state.h"

namespace {

// Where the program's executable stands on the machine (it need not exist there).
constexpr char kImage[] = "C:\\Program Files\\Scrubwell\\scrubwell.exe";

// The default machine, kept until the program's process has ended - also when a restart ends
// the program from inside its window - and then deleted.
std::optional<platform::BuiltMachine> defaultMachine;

// The status of a run whose scan the session's end cut short.
constexpr int kScanCutShort = 3;

// The report to write at the end of the run, whichever way it ends.
struct PendingReport {
    std::filesystem::path file;
    nlohmann::ordered_json machine;
    std::chrono::system_clock::time_point started;
};
std::optional<PendingReport> pendingReport;
app::RunWatch* runWatch = nullptr; // main's, while the program runs

// The run is over: a last look at the screen, the progress line gone, the report written (once).
// Returns the status to exit with: a report that cannot be written fails a run that did not.
int EndRun(int code) {
    app::RunRecord record;
    if (runWatch) {
        runWatch->Look();
        runWatch->End();
        record = runWatch->record();
    }
    if (!pendingReport) return code;
    const PendingReport report = std::move(*pendingReport);
    pendingReport.reset();
    const auto json = app::BuildReport(report.machine, report.started, std::chrono::system_clock::now(), record, code);
    if (auto written = app::WriteReport(report.file, json); !written) {
        std::fprintf(stderr, "scrubwell: %s\n", written.error().c_str());
        return code == 0 ? 1 : code;
    }
    return code;
}

// A run whose program ended before it scanned the drives (the memory pass asked for a restart)
// says so and does not end as a success; one the person stopped ends as they wanted.
int CheckScanned(int code, std::ostream& err) {
    if (code != 0 || scanState.keepReportList || scanState.stopRequested || scanState.mainWindow == nullptr) {
        return code;
    }
    err << "scrubwell: the program ended before it had scanned the drives; nothing more was cleaned:"
           " run it again\n";
    return 1;
}

std::optional<std::string> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char** argv) {
    const auto parsed = app::ParseProgramOptions(argc, argv, std::cout, std::cerr);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    const app::ProgramOptions& options = std::get<app::ProgramOptions>(parsed);
    app::ApplyToEnvironment(options);

    const auto startTime = std::chrono::system_clock::now();
    auto started = platform::StartMachine([] { return demo::DemoMachine(platform::Family::Nt5); });
    if (!started) {
        std::fprintf(stderr, "scrubwell: %s\n", started.error().c_str());
        return 2;
    }
    if (*started) defaultMachine.emplace(std::move(**started));
    if (options.report) {
        pendingReport = PendingReport{
            *options.report, app::MachineFacts(platform::CurrentMachine(), defaultMachine.has_value()), startTime};
    }
    // The program ended from inside its window (the memory pass, a restart): FinishProgram has
    // run by then. A machine that could not be saved fails the run.
    platform::SetProgramExitHandler([](int exitCode) {
        const int code = EndRun(app::CheckMachineSaved(CheckScanned(exitCode, std::cerr), std::cerr));
        defaultMachine.reset();
        if (code != exitCode) std::exit(code);
    });
    platform::BeginProgramProcess(kImage);
    // A stop signal or a lost display ends the program as closing its window would; a scan
    // stops between two files, as when the person confirms its termination.
    bool scanCutShort = false;
    platform::EndSessionOnStopSignals();
    // Cut short: the walk had not reached its statistics (a restart question after them is
    // just not answered, and the pending removals stay pending).
    platform::OnSessionEnd([&] { scanCutShort = scanState.scanRunning != 0 && !scanState.keepReportList; });

    platform::automation::Script script;
    const char* file = std::getenv("SCRUBWELL_SCRIPT");
    const bool scripted = file && *file;
    if (scripted) {
        const auto text = ReadFile(file);
        if (!text) {
            std::fprintf(stderr, "scrubwell: cannot read the script %s\n", file);
            return EndRun(2);
        }
        if (auto added = app::AddScriptSteps(*text, script, std::cout); !added) {
            std::fprintf(stderr, "scrubwell: %s: %s\n", file, added.error().c_str());
            return EndRun(2);
        }
    }
    const bool offscreen = std::string(platform::CurrentPresenter().Name()) == "offscreen";
    if (!scripted && offscreen) {
        const char* shots = std::getenv("SCRUBWELL_SCREENSHOTS");
        app::AddDefaultSteps(script, std::cout, shots ? shots : "");
    }

    app::RunWatch watch(offscreen ? app::TerminalProgressLine() : nullptr);
    runWatch = &watch;
    int code = win::RunApplication();
    const auto sessionEnd = platform::SessionEndReason();
    if (sessionEnd) {
        // The one word on why; a script cut off with the session has nothing to add.
        std::fprintf(stderr, "scrubwell: %s; %s\n", sessionEnd->c_str(),
                     scanCutShort ? "the scan was stopped and the program ended" : "the program ended");
        code = scanCutShort ? kScanCutShort : 0;
    }
    for (const std::string& failure : sessionEnd ? std::vector<std::string>{} : script.Failures()) {
        std::fprintf(stderr, "scrubwell: the script stopped: %s\n", failure.c_str());
        code = 1;
    }
    // The program ends at once, without a word, when another copy runs on the machine: the run
    // says so, as it says of steps a person wrote that never ran.
    if (code == 0 && !script.Done() && !sessionEnd) {
        if (const long other = platform::user::LastOtherProgramFound()) {
            std::fprintf(stderr,
                         "scrubwell: another copy of the program is running on this machine (host process "
                         "%ld); this run did not scan\n",
                         other);
        } else {
            std::fprintf(stderr, "scrubwell: the program ended before the script did\n");
        }
        code = 1;
    }
    watch.Look(); // before the program's end carries out a restart it asked for
    platform::FinishProgram();
    code = EndRun(app::CheckMachineSaved(code, std::cerr));
    runWatch = nullptr;
    defaultMachine.reset();
    return code;
}
