// The memory pass on built machines: trojan processes ended, their files walked again and
// removed; on NT the process that resists is stopped as a service; the one that survives asks
// for a restart and ends the program before the drive walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cleanup/memory_scan.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/program_process.h"
#include "platform/kernel/win_files.h"
#include "platform/machine/builder.h"
#include "platform/machine/machine.h"
#include "tests/cleanup/registry_view.h"
#include "tests/state/notification_log.h"
#include "tests/scan/scan_samples.h"
#include "tests/ui/message_fixture.h"

namespace {

using platform::Family;
using platform::MachineBuilder;
using platform::MachineProcess;
using platform::MachineService;
using platform::ServiceStops;

// The trojan's path in the system32 folder of the Nt5 machines.
const std::string kEvil = "C:\\WINDOWS\\system32\\evil.exe";
// A service's key is checked in both control sets.
const std::string kSet1 = "SYSTEM\\ControlSet001\\Services\\";
const std::string kSet2 = "SYSTEM\\ControlSet002\\Services\\";
const std::string kMemoryLine = "System Memory    W32/Crypt.Trojan removed";

// A path exists when its attributes can be read.
bool Exists(const std::string& path) { return win::GetFileAttributesA(path.c_str()) != win::INVALID_FILE_ATTRIBUTES; }

// An exact string comparison against every process image on the current machine.
bool Runs(const std::string& image) {
    for (const MachineProcess& p : platform::CurrentMachine().processes())
        if (p.image == image) return true;
    return false;
}

// The id of the trojan process, to which services are tied so that they run in it.
constexpr win::DWORD kTrojanId = 400;

MachineProcess ProcessOf(const std::string& image, bool unkillable = false, bool protectedProcess = false,
                         win::DWORD id = kTrojanId) {
    MachineProcess p;
    p.id = id;
    p.image = image;
    p.unkillable = unkillable;
    p.protectedProcess = protectedProcess;
    return p;
}

// stopAfter holds the number of pending answers a service gives before it stops.
MachineService ServiceNamed(const std::string& name, ServiceStops stops, int after = 0) {
    MachineService s;
    s.name = name;
    s.stops = stops;
    s.stopAfter = after;
    return s;
}

// A trojan file that runs, on a machine of the family.
MachineBuilder Infected(Family family, MachineProcess process) {
    MachineBuilder builder;
    // Besides the trojan, a clean file runs as process 300, so tests can see that a process that
    // is not infected survives the pass.
    builder.Family(family).File(process.image, TrojanFile()).File("C:\\WINDOWS\\clean.exe", CleanFile);
    builder.Process(ProcessOf("C:\\WINDOWS\\clean.exe", false, false, 300)).Process(process);
    return builder;
}

class MemoryScanTest : public ui_testing::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The global flag is cleared before and after each test, so no test inherits another's
        // result.
        memoryRestartNeeded = 0;
    }
    void TearDown() override {
        memoryRestartNeeded = 0;
        // The survivor tests install a throwing exit handler; it is removed here.
        platform::SetProgramExitHandler({});
        UiTest::TearDown();
    }
    // The pass as the run calls it: the log is the main window, memory mode on.
    void InMemoryMode() { scanState.memoryMode = true; }
};

TEST_F(MemoryScanTest, NtEndsATrojanProcessOnceAndRemovesItsFile) {
    // A service of the file's name exists: ending the process must not reach it.
    auto machine = Infected(Family::Nt5, ProcessOf(kEvil)).Service(ServiceNamed("evil", ServiceStops::Now)).Install();
    NotificationLog log;
    InMemoryMode();
    EXPECT_EQ(ScanMemoryNt(), 0);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{kMemoryLine, kEvil + "     W32/Crypt.Trojan removed"}));
    EXPECT_FALSE(Runs(kEvil));
    EXPECT_FALSE(Exists(kEvil));
    EXPECT_EQ(memoryRestartNeeded, 0);
    EXPECT_TRUE(MachineKeyExists(kSet1 + "evil"));
    EXPECT_TRUE(MachineKeyExists(kSet2 + "evil"));
    EXPECT_TRUE(Runs("C:\\WINDOWS\\clean.exe"));
}

struct ServiceCase {
    const char* name;
    ServiceStops stops;
    int pendingAnswers;
    // The least total sleep the pass must have taken.
    std::uint64_t waitedMs; // in StopService's one-second steps
    bool stopped;
};

class MemoryScanServiceTest : public MemoryScanTest, public ::testing::WithParamInterface<ServiceCase> {};

// The trojan runs as a protected service that refuses termination: opened only with the
// debug privilege, then stopped as a service.
TEST_P(MemoryScanServiceTest, StopsTheServiceDeletesItsKeysAndWaitsBoundedly) {
    const ServiceCase& c = GetParam();
    auto builder = Infected(Family::Nt5, ProcessOf(kEvil, true, true));
    // The service is tied to kTrojanId, so it runs inside the process that resists termination.
    auto machine = builder.Service(ServiceNamed("evil", c.stops, c.pendingAnswers), kTrojanId).Install();
    // The service runs in the trojan's process.
    ASSERT_TRUE(platform::CurrentMachine().FindService("evil"));
    NotificationLog log;
    InMemoryMode();
    // Earlier sleeps are dropped, so only those of this pass are counted.
    clock_->ForgetSleeps();
    const std::int32_t found = ScanMemoryNt();
    EXPECT_FALSE(MachineKeyExists(kSet1 + "evil"));
    EXPECT_FALSE(MachineKeyExists(kSet2 + "evil"));
    EXPECT_EQ(clock_->TotalSleptMs() >= c.waitedMs, true);
    if (c.stopped) {
        EXPECT_EQ(found, 0);
        EXPECT_EQ(memoryRestartNeeded, 0);
        EXPECT_FALSE(Exists(kEvil));
        EXPECT_EQ(log.lines().front(), kMemoryLine);
    } else {
        EXPECT_EQ(found, 1);
        EXPECT_EQ(memoryRestartNeeded, 1);
        EXPECT_TRUE(Runs(kEvil));
        EXPECT_TRUE(Exists(kEvil)) << "the file of a process that still runs is not walked again";
        EXPECT_TRUE(log.lines().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stops, MemoryScanServiceTest,
    ::testing::Values(ServiceCase{"AtOnce", ServiceStops::Now, 0, 0, true},
                      ServiceCase{"AfterThreePendingAnswers", ServiceStops::After, 3, 3000, true},
                      // A hung service is waited for 20 seconds, not for ever.
                      ServiceCase{"Never", ServiceStops::Never, 0, StopPendingQueries * StopPendingPauseMs, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The service of a trojan process is reported once: one that resists is stopped and its keys
// deleted by name without a line; one whose process simply ended is found by its ImagePath
// after the file is removed: one line for its key in each control set.
TEST_F(MemoryScanTest, ATrojanServiceIsReportedOnce) {
    const std::string fileLine = kEvil + "     W32/Crypt.Trojan removed";
    {
        // The service of a process that resists is stopped and its keys deleted without a line:
        // only the memory line and the file line appear.
        auto machine = Infected(Family::Nt5, ProcessOf(kEvil, true, true))
                           .Service(ServiceNamed("evil", ServiceStops::Now), kTrojanId)
                           .Install();
        NotificationLog log;
        InMemoryMode();
        EXPECT_EQ(ScanMemoryNt(), 0);
        EXPECT_EQ(log.lines(), (std::vector<std::string>{kMemoryLine, fileLine}));
        EXPECT_FALSE(MachineKeyExists(kSet1 + "evil"));
    }
    // This process ends at once, and the file's removal finds EvilSvc by its ImagePath, one line
    // for each control set's key, including the set that holds the Enum subkey.
    auto machine = Infected(Family::Nt5, ProcessOf(kEvil))
                       .Service(ServiceNamed("EvilSvc", ServiceStops::Now), kTrojanId)
                       .RegKey("HKLM\\" + kSet1 + "EvilSvc\\Enum")
                       .Install();
    NotificationLog log;
    InMemoryMode();
    EXPECT_EQ(ScanMemoryNt(), 0);
    const std::string keyLine = "System Registry     W32/Crypt.Trojan removed";
    EXPECT_EQ(log.lines(), (std::vector<std::string>{kMemoryLine, fileLine, keyLine, keyLine}));
    EXPECT_FALSE(MachineKeyExists(kSet1 + "EvilSvc"));
    EXPECT_FALSE(MachineKeyExists(kSet2 + "EvilSvc"));
}

TEST_F(MemoryScanTest, StopServiceWaitsNoLongerThanItsBound) {
    auto machine = MachineBuilder()
                       .File("C:\\WINDOWS\\hung.exe", CleanFile)
                       .Process(ProcessOf("C:\\WINDOWS\\hung.exe"))
                       .Service(ServiceNamed("hung", ServiceStops::Never), kTrojanId)
                       .Install();
    clock_->ForgetSleeps();
    // A hung service gives 0 after exactly StopPendingQueries pauses of StopPendingPauseMs; a
    // service that does not exist gives 0 as well.
    EXPECT_EQ(StopService("hung"), 0);
    EXPECT_EQ(clock_->Sleeps(), std::vector<std::uint32_t>(StopPendingQueries, StopPendingPauseMs));
    EXPECT_EQ(StopService("no such service"), 0);
}

struct LeaveCase {
    const char* name;
    Family family;
};

class MemoryScanLeaveTest : public MemoryScanTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(MemoryScanLeaveTest, LeavesTheProcessAloneWhenTheActionIsLeave) {
    auto machine = Infected(GetParam().family, ProcessOf(kEvil)).Install();
    NotificationLog log;
    InMemoryMode();
    scanState.action = ActionLeave;
    // With the Leave action the process and its file both stay, and the pass still turns memory
    // mode off.
    ScanMemory();
    EXPECT_TRUE(Runs(kEvil));
    EXPECT_TRUE(Exists(kEvil));
    EXPECT_FALSE(scanState.memoryMode);
}

INSTANTIATE_TEST_SUITE_P(Families, MemoryScanLeaveTest,
                         ::testing::Values(LeaveCase{"Nt5", Family::Nt5}, LeaveCase{"Win9x", Family::Win9x}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NineXCase {
    const char* name;
    ActionCode action;
    std::string outcome;
    // The file as it is after the action, such as the renamed copy.
    std::string left; // the file afterwards; empty: none
};

class MemoryScan9xTest : public MemoryScanTest, public ::testing::WithParamInterface<NineXCase> {};

TEST_P(MemoryScan9xTest, EndsTheProcessAndCarriesTheActionOut) {
    const NineXCase& c = GetParam();
    const std::string evil = "C:\\WINDOWS\\SYSTEM\\evil.exe";
    auto machine = Infected(Family::Win9x, ProcessOf(evil)).Install();
    NotificationLog log;
    scanState.action = c.action;
    // No memory mode is set here; on Win9x the pass still ends the process and carries out the
    // chosen action on its file.
    ScanMemory();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{kMemoryLine, evil + "     W32/Crypt.Trojan " + c.outcome}));
    EXPECT_FALSE(Runs(evil));
    EXPECT_FALSE(Exists(evil));
    if (!c.left.empty()) {
        EXPECT_TRUE(Exists(c.left));
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, MemoryScan9xTest,
                         ::testing::Values(NineXCase{"Remove", ActionRemove, "removed", ""},
                                           NineXCase{"Rename", ActionRename, "renamed", "C:\\WINDOWS\\SYSTEM\\evil.Vxe"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MemoryScanTest, AnOtherPlatformRunsNoPass) {
    auto machine = Infected(Family::Other, ProcessOf("C:\\WINDOWS\\evil.exe")).Install();
    NotificationLog log;
    ScanMemory();
    EXPECT_TRUE(Runs("C:\\WINDOWS\\evil.exe"));
    EXPECT_TRUE(log.entries().empty());
    // On Family::Other nothing is logged, the process keeps running and memory mode stays off.
    EXPECT_FALSE(scanState.memoryMode);
}

TEST_F(MemoryScanTest, WithoutItsTokenTheProgramSaysFalseAndCannotOpenAProtectedProcess) {
    // With the token denied, a TEMP window shows the text "false"; the Enter key closes it, and
    // the protected process is never opened.
    auto machine = Infected(Family::Nt5, ProcessOf(kEvil, false, true)).TokenDenied().Install();
    NotificationLog log;
    InMemoryMode();
    platform::automation::Script script;
    std::string text;
    script.WaitForWindow("TEMP").Do([&] {
        text = platform::automation::TextOf(win::GetDlgItem(win::FindWindowA(nullptr, "TEMP"), 0xFFFF));
    });
    script.Key(win::VK_RETURN);
    EXPECT_EQ(ScanMemoryNt(), 0);
    // Done() confirms that the window appeared and was answered.
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(text, "false");
    EXPECT_TRUE(Runs(kEvil));
    EXPECT_TRUE(log.lines().empty());
}

// Thrown by the exit handler, so the end of the program reaches the test as an exception instead
// of stopping the test process.
struct ProgramEnd {
    int code;
};

struct SurvivorCase {
    const char* name;
    ui_testing::Answer answer;
    bool restarted;
};

class MemoryScanSurvivorTest : public MemoryScanTest, public ::testing::WithParamInterface<SurvivorCase> {};

// A trojan process that can be neither terminated nor stopped: the question, then the end of
// the program, whatever the answer; OK restarts the machine.
TEST_P(MemoryScanSurvivorTest, AsksForARestartAndEndsTheProgram) {
    const SurvivorCase& c = GetParam();
    auto machine = Infected(Family::Nt5, ProcessOf(kEvil, true)).Install();
    // The program's own process is registered before the pass, so it has a process to end.
    platform::BeginProgramProcess("C:\\Scrubwell\\scrubwell.exe");
    platform::SetProgramExitHandler([](int code) { throw ProgramEnd{code}; });
    NotificationLog log;
    platform::automation::Script script;
    std::string question;
    script.WaitForWindow(AppTitle).Do([&] {
        question = platform::automation::TextOf(win::GetDlgItem(win::FindWindowA(nullptr, AppTitle), MessageTextId));
    });
    ui_testing::AddAnswer(script, AppTitle, c.answer);
    // If the exit handler is never called, code stays at -1 and the check below fails.
    int code = -1;
    try {
        ScanMemory();
    } catch (const ProgramEnd& end) {
        code = end.code;
    }
    // The program ends with code 0 whichever answer was given.
    EXPECT_EQ(code, 0);
    EXPECT_EQ(question,
              "W32/Crypt.Trojan found in memory! registry entries created by the worm are removed. You must restart "
              "the computer and run this program to continue scanning.\n\nRestart the computer now?");
    // A restart stops every process; without one the trojan still runs.
    EXPECT_EQ(Runs(kEvil), !c.restarted);
}

INSTANTIATE_TEST_SUITE_P(Answers, MemoryScanSurvivorTest,
                         ::testing::Values(SurvivorCase{"Ok", ui_testing::Answer::Click1, true},
                                           SurvivorCase{"Cancel", ui_testing::Answer::Click2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
