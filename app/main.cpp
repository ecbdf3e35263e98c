// Start-up of scrubwell, as the system's loader and run-time start a Windows program: pick the
// machine, enter the program's process in its table, then run the application object. A
// script (SCRUBWELL_SCRIPT, or the default one when no person can see the screen) drives the
// program through the same input a person gives.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "app/script_steps.h"
#include "platform/display/presenter.h"
#include "platform/display/session_end.h"
#include "platform/framework/framework.h"
#include "platform/kernel/program_process.h"
#include "platform/machine/startup.h"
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

std::optional<std::string> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int main() {
    auto started = platform::StartMachine([] { return demo::DemoMachine(platform::Family::Nt5); });
    if (!started) {
        std::fprintf(stderr, "scrubwell: %s\n", started.error().c_str());
        return 2;
    }
    if (*started) defaultMachine.emplace(std::move(**started));
    platform::SetProgramExitHandler([](int) { defaultMachine.reset(); });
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
            return 2;
        }
        if (auto added = app::AddScriptSteps(*text, script, std::cout); !added) {
            std::fprintf(stderr, "scrubwell: %s: %s\n", file, added.error().c_str());
            return 2;
        }
    } else if (std::string(platform::CurrentPresenter().Name()) == "offscreen") {
        const char* shots = std::getenv("SCRUBWELL_SCREENSHOTS");
        app::AddDefaultSteps(script, std::cout, shots ? shots : "");
    }

    int code = win::RunApplication();
    if (const auto why = platform::SessionEndReason()) {
        // The one word on why; a script cut off with the session has nothing to add.
        std::fprintf(stderr, "scrubwell: %s; %s\n", why->c_str(),
                     scanCutShort ? "the scan was stopped and the program ended" : "the program ended");
        platform::FinishProgram();
        defaultMachine.reset();
        return scanCutShort ? kScanCutShort : 0;
    }
    for (const std::string& failure : script.Failures()) {
        std::fprintf(stderr, "scrubwell: the script stopped: %s\n", failure.c_str());
        code = 1;
    }
    // A run that ends silently because another copy is up leaves the default steps undone;
    // steps a person wrote that never ran deserve a word.
    if (code == 0 && scripted && !script.Done()) {
        std::fprintf(stderr, "scrubwell: the program ended before the script did\n");
        code = 1;
    }
    platform::FinishProgram();
    defaultMachine.reset();
    return code;
}
