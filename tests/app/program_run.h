// The program run in the test's process as its start-up runs it: on the current machine, as
// a process of it, the application object started, while a Script made of a script file's
// text drives it; on the virtual clock and the offscreen screen.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "app/script_steps.h"
#include "cleanup/memory_scan.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/program_process.h"
#include "platform/machine/builder.h"
#include "state/scan_state.h"
#include "tests/scan/scan_samples.h"
#include "tests/ui/ui_fixture.h"
#include "ui/scan_app.h"

namespace app_testing {

inline void ResetProgram() {
    ui_testing::ResetDesktop();
    scanState = ScanState{};
    memoryRestartNeeded = 0;
}

struct ProgramRun {
    ProgramRun() {
        platform::UseVirtualClock();
        ResetProgram();
        platform::BeginProgramProcess("C:\\Program Files\\Scrubwell\\scrubwell.exe");
    }
    ~ProgramRun() { ResetProgram(); }

    // Runs the program to its end with the steps of `scriptText` (or the default steps when
    // empty); the program's process then ends, and a restart it asked for happens.
    void Run(const std::string& scriptText) {
        if (scriptText.empty()) {
            app::AddDefaultSteps(script, out, {});
        } else {
            auto added = app::AddScriptSteps(scriptText, script, out);
            ASSERT_TRUE(added.ok()) << added.error();
        }
        CScanApp app;
        ranLoop = app.InitInstance() != win::FALSE;
        if (beforeFinish) beforeFinish();
        platform::FinishProgram();
    }
    std::vector<std::string> OutputLines() const {
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    platform::automation::Script script;
    std::ostringstream out;
    // Runs when the program's loop has ended, before its process ends (and a restart happens).
    std::function<void()> beforeFinish;
    bool ranLoop = false;
};

// A machine whose shell holds a trojan library (HeldLibrary): only a restart removes it, so the
// run ends with the restart question.
inline constexpr char HeldLibrary[] = "C:\\WINDOWS\\system32\\hook.dll";
inline platform::BuiltMachine MachineWithAHeldTrojan() {
    platform::MachineProcess shell;
    shell.image = "C:\\WINDOWS\\explorer.exe";
    return platform::MachineBuilder()
        .File(shell.image, CleanFile)
        .File(HeldLibrary, TrojanFile())
        .Process(shell, {platform::FileLock{HeldLibrary, platform::LockKind::Read, 0}})
        .Install();
}

// One trojan file and `cleanFiles` clean ones after it.
inline const std::string kTrojan = "C:\\data\\a.exe";
inline platform::BuiltMachine SmallMachine(int cleanFiles) {
    platform::MachineBuilder b;
    b.File(kTrojan, TrojanFile());
    for (int i = 0; i < cleanFiles; ++i) b.File("C:\\docs\\note" + std::to_string(i) + ".txt", CleanFile);
    return b.Install();
}

} // namespace app_testing
