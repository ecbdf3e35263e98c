// Start-up of scrubwell, as the system's loader and run-time start a Windows program: pick the
// machine, enter the program's process in its table, then run the application object. A
// script (SCRUBWELL_SCRIPT, or the default one when no person can see the screen) drives the
// program through the same input a person gives.
#include "app/run_end.h"
#include "app/script_steps.h"
#include "demo/demo_machine.h"
#include "platform/display/presenter.h"
#include "platform/framework/framework.h"
#include "platform/kernel/program_process.h"
#include "platform/machine/startup.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

namespace {

// Where the program's executable stands on the machine (it need not exist there).
constexpr char kImage[] = "C:\\Program Files\\Scrubwell\\scrubwell.exe";

// The default machine, kept until the program's process has ended - also when a restart ends
// the program from inside its window - and then deleted.
std::optional<platform::BuiltMachine> defaultMachine;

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
    // The program ended from inside its window (the memory pass, a restart): FinishProgram has
    // run by then.
    platform::SetProgramExitHandler([](int exitCode) {
        const int code = app::CheckMachineSaved(exitCode, std::cerr);
        defaultMachine.reset();
        if (code != exitCode) std::exit(code);
    });
    platform::BeginProgramProcess(kImage);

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
    code = app::CheckMachineSaved(code, std::cerr);
    defaultMachine.reset();
    return code;
}
