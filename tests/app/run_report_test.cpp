// The report of a run, as the start-up writes it: read back, valid against the schema in
// docs/, and saying what the run showed - the list line for line as it was printed, the
// statistics, the restart question and its answer - for a whole run of the demo machine, a run
// ended by Esc and a run whose script failed.
#include "app/run_report.h"
#include "app/run_watch.h"
#include "demo/demo_machine.h"
#include "platform/machine/builder.h"
#include "platform/machine/machine.h"
#include "state/scan_state.h"
#include "tests/app/program_run.h"
#include "tests/scan/scan_samples.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using app_testing::kTrojan;
using app_testing::ProgramRun;
using app_testing::SmallMachine;
using nlohmann::ordered_json;

// A program run with the start-up's watch, whose report is written, validated and read back.
struct ReportedRun {
    // The scripted run whose printed list each test compares with the report, line for line.
    ProgramRun run;
    // The watch is looked at during and after the run, so its record() carries what the run showed
    // into BuildReport.
    app::RunWatch watch{nullptr};
    ordered_json machine;

    // The facts are taken when ReportedRun is constructed, so each test installs its machine first
    // and only then makes a ReportedRun; built the other way round, the report would describe
    // whatever machine was current before.
    ReportedRun() { machine = app::MachineFacts(platform::CurrentMachine(), true); }

    // The exit status is written into the report exactly as passed, not read from the run: the
    // failing-script test passes 1 itself.
    ordered_json Run(const std::string& script, int exitStatus) {
        // The run calls this hook before it finishes, giving the watch a look while the program is
        // still running; the look after Run catches whatever came later.
        run.beforeFinish = [this] { watch.Look(); };
        run.Run(script);
        watch.Look();
        // One instant serves as both start and end time, so the report does not depend on how long
        // the run took.
        const auto now = std::chrono::system_clock::now();
        // The file is named after the current test and placed in the test temp folder, so no two
        // tests share it.
        const std::filesystem::path file =
            std::filesystem::path(::testing::TempDir()) /
            (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             ".json");
        // A file left from an earlier run is removed first, so a write that fails cannot leave an
        // old report to be validated and parsed.
        std::filesystem::remove(file);
        auto written =
            app::WriteReport(file, app::BuildReport(machine, now, now, watch.record(), exitStatus));
        EXPECT_TRUE(written.ok()) << written.error();
        // The schema check runs in a separate Python process with the schema from docs/ and the
        // written file; the file path is in single quotes for the shell, and any nonzero status,
        // including a script that could not start, fails the test.
        const std::string validate = std::string("python3 ") + SCRUBWELL_SOURCE_DIR +
                                     "/tests/cli/validate_report.py " + SCRUBWELL_SOURCE_DIR +
                                     "/docs/report.schema.json '" + file.string() + "'";
        EXPECT_EQ(std::system(validate.c_str()), 0) << validate;
        std::ifstream in(file);
        // ordered_json keeps the keys in the order they were written.
        ordered_json report = ordered_json::parse(in);
        std::filesystem::remove(file);
        return report;
    }

    // Collects each line's text in report order, for comparison with the lines the run printed.
    std::vector<std::string> Texts(const ordered_json& report) const {
        std::vector<std::string> texts;
        for (const auto& line : report["lines"])
            texts.push_back(line["text"]);
        return texts;
    }
};

TEST(RunReportTest, TheDemoMachineScanMatchesThePrintedListLineForLine) {
    auto builder = demo::DemoMachine(platform::Family::Nt5);
    ASSERT_TRUE(builder.ok()) << builder.error();
    auto machine = builder->Install();
    ReportedRun reported;
    const ordered_json report = reported.Run("", 0);
    // The message after << is only built when the assertion fails, that is when Failures() is not
    // empty, so front() always has an element.
    ASSERT_TRUE(reported.run.script.Failures().empty()) << reported.run.script.Failures().front();

    EXPECT_EQ(reported.Texts(report), reported.run.OutputLines());
    EXPECT_EQ(report["machine"]["folder"], machine.folder().string());
    EXPECT_EQ(report["machine"]["family"], "nt5");
    EXPECT_EQ(report["machine"]["version"]["build"], 2600);
    EXPECT_EQ(report["scan"], "completed");
    // The statistics must equal the global scan counters as the run left them.
    EXPECT_EQ(report["statistics"]["scanned"], scanState.filesScanned);
    EXPECT_EQ(report["statistics"]["infected"], scanState.filesInfected);
    EXPECT_EQ(report["statistics"]["removed"], scanState.filesRemoved);
    // Every line read back: actions and system parts with their outcome, then the statistics.
    int actions = 0, statistics = 0;
    for (const auto& line : report["lines"]) {
        // The comparison yields a bool, which adds 0 or 1: only action and system lines are
        // counted.
        actions += line["kind"] == "action" || line["kind"] == "system";
        if (line["kind"] == "statistic") {
            ++statistics;
            if (line["name"] == "Total files scanned") {
                EXPECT_EQ(line["value"], scanState.filesScanned);
            }
        }
    }
    // At least one action or system line for each infected file, so the count may exceed
    // filesInfected but never fall below it.
    EXPECT_GE(actions, scanState.filesInfected);
    EXPECT_EQ(statistics, 3);
    EXPECT_EQ(report["restart"],
              ordered_json::parse(R"({"asked": true, "answer": "yes", "requested": true})"));
    EXPECT_EQ(report["exit_status"], 0);
}

TEST(RunReportTest, ARunEndedByEscSaysTheScanWasTerminated) {
    // The upper bound of 301 checked below is one more than the count passed here.
    auto machine = SmallMachine(300);
    ReportedRun reported;
    // Esc while the walk is under way.
    ASSERT_TRUE(app::AddScriptSteps("click SCAN\n", reported.run.script, reported.run.out).ok());
    reported.run.script.WaitUntil([] { return scanState.filesScanned >= 40; }, 60000, "40 files");
    const ordered_json report = reported.Run(
        "key ESC\nanswer YES\nwait-label Scanning terminated\nprint-list\nclick OK\n", 0);
    ASSERT_TRUE(reported.run.script.Failures().empty()) << reported.run.script.Failures().front();
    EXPECT_EQ(report["scan"], "terminated");
    EXPECT_EQ(reported.Texts(report), reported.run.OutputLines());
    EXPECT_LT(report["statistics"]["scanned"], 301);
    // A terminated scan never asks about a restart, and the missing answer is written as JSON
    // null.
    EXPECT_EQ(report["restart"]["asked"], false);
    EXPECT_EQ(report["restart"]["answer"], nullptr);
}

TEST(RunReportTest, ARunWhoseScriptFailedKeepsWhatTheListHeldAndItsStatus) {
    auto machine = SmallMachine(3);
    ReportedRun reported;
    // The scan completes before the script fails on a button that does not exist, so the list and
    // statistics are already complete.
    const ordered_json report =
        reported.Run("click SCAN\nwait-label Scanning completed\nclick NOSUCH\n", 1);
    // The script's failure is expected here, not an error of the test.
    ASSERT_FALSE(reported.run.script.Failures().empty());
    EXPECT_EQ(report["exit_status"], 1);
    EXPECT_EQ(report["scan"], "completed");
    ASSERT_FALSE(report["lines"].empty());
    EXPECT_EQ(report["lines"][0]["path"], kTrojan);
    EXPECT_EQ(report["lines"][0]["outcome"], "removed");
    // The last line's text keeps its tabs and padding exactly as printed.
    EXPECT_EQ(report["lines"].back()["text"], "Total files removed\t\t:  1");
}

TEST(RunReportTest, TheRestartQuestionAnsweredNo) {
    const std::string library = app_testing::HeldLibrary;
    // The trojan on this machine is held, so it cannot be removed and the restart question is
    // asked.
    auto machine = app_testing::MachineWithAHeldTrojan();
    ReportedRun reported;
    const ordered_json report = reported.Run("click SCAN\nanswer NO\nprint-list\nclick OK\n", 0);
    ASSERT_TRUE(reported.run.script.Failures().empty()) << reported.run.script.Failures().front();
    EXPECT_EQ(report["restart"],
              ordered_json::parse(R"({"asked": true, "answer": "no", "requested": false})"));
    // The outcome of a file that stays is the printed text itself, unlike the "removed" of the
    // other tests.
    EXPECT_EQ(report["lines"][0]["outcome"], "Unable to remove");
    EXPECT_EQ(reported.Texts(report), reported.run.OutputLines());
}

} // namespace
