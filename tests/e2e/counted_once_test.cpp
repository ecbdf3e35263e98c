// Each file counts once and each outcome about it is said once, however often a scan comes
// upon it: the hosts file checked again for every trojan, a 9x trojan process that cannot be
// ended met by the memory pass and again by the drive walk.
#include "platform/machine/builder.h"
#include "platform/support/host_file.h"
#include "tests/e2e/main_window_run.h"
#include "tests/engine/infected_samples.h"
#include "tests/platform/kernel/process_machine.h"
#include "tests/scan/scan_samples.h"

#include <algorithm>

namespace e2e {
namespace {

using platform::Family;

long CountOf(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

std::vector<std::string> Statistics(const std::vector<std::string>& lines) {
    return std::vector<std::string>(lines.end() - 2, lines.end());
}

TEST(CountedOnce, AHostsFileThatCannotBeRemovedIsCountedAndReportedOnce) {
    const std::string hosts = "C:\\WINDOWS\\system32\\drivers\\etc\\hosts";
    auto machine = platform::MachineBuilder()
                       .File(hosts, WormCopy())
                       .ReadOnly(hosts)
                       .File("C:\\a\\one.exe", TrojanFile())
                       .File("C:\\b\\two.exe", TrojanFile())
                       .Install();
    MainWindowRun run;
    run.WaitForWindow().Click(run.Control(mw::ScanButton));
    run.WaitForScanEnd();
    run.Capture().Click(run.Control(mw::OkButton));
    EXPECT_EQ(run.Run(), win::IDOK);
    EXPECT_EQ(CountOf(run.lines, hosts + "     W32/Nyxem.Worm Remove failed"), 1);
    EXPECT_EQ(CountOf(run.lines, RemovedLine("C:\\a\\one.exe")), 1);
    EXPECT_EQ(CountOf(run.lines, RemovedLine("C:\\b\\two.exe")), 1);
    EXPECT_EQ(Statistics(run.lines), (std::vector<std::string>{"Total files infected\t\t:  3",
                                                               "Total files removed\t\t:  2"}));
}

TEST(CountedOnce, A9xProcessThatCannotBeEndedIsNotReportedAsRemovedFromMemory) {
    const std::string evil = "C:\\WINDOWS\\SYSTEM\\evil.exe";
    auto machine =
        platform::MachineBuilder()
            .Family(Family::Win9x)
            .File(evil, TrojanFile())
            .Process(platform::testing::Unkillable(platform::testing::Running(evil, 400)))
            .Install();
    const int files = FilesOn(machine, "C:\\");
    MainWindowRun run;
    run.WaitForWindow().Click(run.Control(mw::ScanButton));
    // The termination way of the drive walk says in the system's box that the process stays.
    run.script.WaitForWindow(evil, 600000).Key(win::VK_RETURN);
    run.Answer(RestartQuestion, MessageNoId);
    run.WaitForScanEnd();
    run.Capture().Click(run.Control(mw::OkButton));
    EXPECT_EQ(run.Run(), win::IDOK);
    EXPECT_EQ(run.lines, (std::vector<std::string>{
                             evil + "     " + TrojanName() + " Unable to remove",
                             " ",
                             "Scanning statistics",
                             "------------------------------",
                             "Total files scanned\t\t:  " + std::to_string(files),
                             "Total files infected\t\t:  1",
                             "Total files removed\t\t:  0",
                         }));
    const auto wininit = platform::ReadHostFile(machine.Host("C:\\WINDOWS\\wininit.ini"));
    ASSERT_TRUE(wininit.ok());
    EXPECT_EQ(*wininit, "[rename]\r\nNUL=" + evil + "\r\n");
}

} // namespace
} // namespace e2e
