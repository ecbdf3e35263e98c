// scrubwell-machine's process, service, privilege and boot commands, and what show lists.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/machine/builder.h"
#include "tests/platform/machine/folder_snapshot.h"
#include "tests/tools/machine_tool_run.h"

namespace tools {
namespace {

// Each test gets its own scratch machine, with a machine folder "made" inside it that holds
// C:\WINDOWS\system32\evil.exe.
class ProcessCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A failed ASSERT here ends the test before its body runs.
        ASSERT_EQ(Tool({"new", Dir()}).status, 0);
        platform::testing::WriteText(scratch_.folder() / "evil.bin", "MZ");
        ASSERT_EQ(Tool({"put", Dir(), "C:\\WINDOWS\\system32\\evil.exe", (scratch_.folder() / "evil.bin").string()}).status, 0);
    }
    std::string Dir() const { return (scratch_.folder() / "made").string(); }
    std::string Show() const { return Tool({"show", Dir()}).out; }
    platform::BuiltMachine scratch_ = platform::MachineBuilder().Build();
};

TEST_F(ProcessCommandsTest, ProcessesAndServicesAreMadeShownAndEnded) {
    // The path is given in lower case, but the started line shows the stored spelling. The --lock
    // file and the --service name are both tied to process 600.
    const ToolRun added = Tool({"process", Dir(), "add", "c:\\windows\\system32\\EVIL.EXE", "--pid", "600", "--protected",
                                "--lock", "C:\\WINDOWS\\system32\\evil.dat", "--service", "evilsvc"});
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.out, "started 600 C:\\WINDOWS\\system32\\evil.exe\n");
    const ToolRun service = Tool({"service", Dir(), "add", "slow", "--stops", "after:4"});
    ASSERT_EQ(service.status, 0) << service.err;
    // A service added without --pid starts out stopped, and its stop behaviour is echoed back.
    EXPECT_EQ(service.out, "service slow stopped, stops after:4\n");
    const std::string shown = Show();
    EXPECT_NE(shown.find("processes\n  600  C:\\WINDOWS\\system32\\evil.exe  protected  service evilsvc\n"), std::string::npos)
        << shown;
    // evilsvc is running because process 600 runs for it; slow has no process, so it is stopped.
    EXPECT_NE(shown.find("services\n  evilsvc  running, stops now\n  slow  stopped, stops after:4\n"), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("  C:\\WINDOWS\\system32\\evil.dat  exclusive  process 600\n"), std::string::npos) << shown;
    // Adding the service also wrote a key for it under ControlSet002 in the registry that show
    // prints.
    EXPECT_NE(shown.find("[HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet002\\Services\\evilsvc]"), std::string::npos);

    const ToolRun removed = Tool({"process", Dir(), "remove", "600"});
    EXPECT_EQ(removed.out, "ended 600 C:\\WINDOWS\\system32\\evil.exe\n");
    // "processes" followed directly by "services" means no process is left, and ending 600 also
    // stopped evilsvc.
    EXPECT_NE(Show().find("processes\nservices\n  evilsvc  stopped"), std::string::npos);
}

TEST_F(ProcessCommandsTest, BootBringsBackWhatTheRunKeyNamesAndPrivilegesChange) {
    platform::testing::WriteText(scratch_.folder() / "run.reg",
                                 "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run]\r\n"
                                 "\"evil\"=\"evil.exe -q\"\r\n");
    ASSERT_EQ(Tool({"reg-import", Dir(), (scratch_.folder() / "run.reg").string()}).status, 0);
    const ToolRun boot = Tool({"boot", Dir()});
    ASSERT_EQ(boot.status, 0) << boot.err;
    // The Run value names evil.exe with an argument. Boot finds the file under system32, drops the
    // argument, and names the Run value it came from.
    EXPECT_EQ(boot.out, "started 260 C:\\WINDOWS\\system32\\evil.exe (Run: evil)\n");
    EXPECT_NE(Show().find("processes\n  260  C:\\WINDOWS\\system32\\evil.exe\n"), std::string::npos);

    // Turning a privilege off answers that it is not held, and show then lists SeShutdownPrivilege
    // alone.
    EXPECT_EQ(Tool({"privilege", Dir(), "SeDebugPrivilege", "off"}).out, "SeDebugPrivilege not held\n");
    EXPECT_NE(Show().find("privileges  SeShutdownPrivilege\n"), std::string::npos);
}

TEST_F(ProcessCommandsTest, BadArgumentsAreRefused) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"process", Dir(), "add", "C:\\none.exe"}, "no such file on the machine"},
        {{"process", Dir(), "add", "C:\\WINDOWS\\system32\\evil.exe", "--pid", "x"}, "is not a process id"},
        {{"process", Dir(), "add", "C:\\WINDOWS\\system32\\evil.exe", "--bogus"}, "usage: scrubwell-machine process"},
        {{"process", Dir(), "remove", "4"}, "no process 4 runs"},
        {{"service", Dir(), "add", "x", "--stops", "soon"}, "not a way to stop"},
        {{"service", Dir(), "add", "x", "--pid", "8"}, "no process 8"},
        {{"privilege", Dir(), "SeTcbPrivilege", "on"}, "usage: scrubwell-machine privilege"},
        {{"boot"}, "usage: scrubwell-machine boot"},
    };
    // Every case must return 2 and name its problem on err.
    for (const auto& c : cases) {
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace tools
