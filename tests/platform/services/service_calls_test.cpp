// The service control manager: a service stops as its machine says, and its process with it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/kernel/clock.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/win_kernel.h"
#include "platform/services/win_services.h"
#include "tests/platform/kernel/process_machine.h"

namespace platform::testing {
namespace {

constexpr char kImage[] = "C:\\WINDOWS\\system32\\evilsvc.exe";

// Builds EvilSvc with its stop behaviour parsed from stops: "now", "after:N" or "never" in the
// tests below.
MachineService Stopping(const char* stops) {
    MachineService s;
    s.name = "EvilSvc";
    EXPECT_TRUE(ParseStops(stops, s));
    return s;
}

// The machine holds the image file, process 400 running it, and the service tied to that process.
// Stopping the service can therefore end the process.
BuiltMachine WithService(const char* stops) {
    return MachineBuilder().File(kImage, "MZ").Process(Running(kImage, 400)).Service(Stopping(stops), 400).Install();
}

// ControlService(STOP), then status queries until the service leaves STOP_PENDING (at most
// `queries`): every state seen, in order.
std::vector<win::DWORD> StopAndWatch(int queries) {
    // The service is opened by its lower-case name, which still matches EvilSvc.
    const win::SC_HANDLE manager = win::OpenSCManagerA(nullptr, nullptr, win::SC_MANAGER_ALL_ACCESS);
    const win::SC_HANDLE service = win::OpenServiceA(manager, "evilsvc", win::SERVICE_ALL_ACCESS);
    EXPECT_NE(service, nullptr);
    std::vector<win::DWORD> states;
    win::SERVICE_STATUS status{};
    EXPECT_TRUE(win::ControlService(service, win::SERVICE_CONTROL_STOP, &status));
    states.push_back(status.dwCurrentState);
    // The first state comes from ControlService itself. Queries follow only while the state is
    // still pending, so a service that stops at once gives one state.
    for (int i = 0; i < queries && status.dwCurrentState == win::SERVICE_STOP_PENDING; ++i) {
        EXPECT_TRUE(win::QueryServiceStatus(service, &status));
        states.push_back(status.dwCurrentState);
    }
    // Both handles are closed, so callers can compare handle counts before and after.
    win::CloseServiceHandle(service);
    win::CloseServiceHandle(manager);
    return states;
}

class ServiceCallsTest : public ::testing::Test {
  protected:
    // Every test runs on the virtual clock.
    void SetUp() override { UseVirtualClock(); }
};

TEST_F(ServiceCallsTest, AServiceStopsAsItsMachineSays) {
    constexpr win::DWORD kPending = win::SERVICE_STOP_PENDING, kStopped = win::SERVICE_STOPPED;
    struct Case {
        const char* stops;
        std::vector<win::DWORD> states;
    };
    // For after:2, the control answers pending without using the count. Two queries then answer
    // pending and the third answers stopped: four states. For never, the control and all five
    // queries answer pending: six states.
    const Case cases[] = {{"now", {kStopped}},
                          {"after:2", {kPending, kPending, kPending, kStopped}},
                          {"never", {kPending, kPending, kPending, kPending, kPending, kPending}}};
    for (const Case& c : cases) {
        auto machine = WithService(c.stops);
        // Taken after the machine is built, so only the handles StopAndWatch opens are counted.
        const std::size_t handles = OpenHandleCount();
        EXPECT_EQ(StopAndWatch(5), c.states) << c.stops;
        EXPECT_EQ(OpenHandleCount(), handles);
        const bool stopped = c.states.back() == kStopped;
        // Process 400 ends exactly when the service reaches stopped.
        EXPECT_EQ(IsRunning(400), !stopped) << c.stops;
        // A stopped service's process has let go of its image.
        EXPECT_EQ(win::DeleteFileA(kImage) != 0, stopped) << c.stops;
    }
}

TEST_F(ServiceCallsTest, AStopIsRefusedWhenStoppedOrStoppingOrNotAllowed) {
    auto machine = WithService("never");
    const win::SC_HANDLE manager = win::OpenSCManagerA(nullptr, nullptr, win::SC_MANAGER_ALL_ACCESS);
    // Opened with status rights only, which are not enough to stop the service.
    const win::SC_HANDLE queryOnly = win::OpenServiceA(manager, "EVILSVC", win::SERVICE_QUERY_STATUS);
    win::SERVICE_STATUS status{};
    EXPECT_FALSE(win::ControlService(queryOnly, win::SERVICE_CONTROL_STOP, &status));
    EXPECT_EQ(win::GetLastError(), win::ERROR_ACCESS_DENIED);
    const win::SC_HANDLE service = win::OpenServiceA(manager, "EvilSvc", win::SERVICE_STOP | win::SERVICE_QUERY_STATUS);
    EXPECT_TRUE(win::ControlService(service, win::SERVICE_CONTROL_STOP, &status));
    // A second stop while the first is still pending is refused, and the status still says
    // pending.
    EXPECT_FALSE(win::ControlService(service, win::SERVICE_CONTROL_STOP, &status));
    EXPECT_EQ(win::GetLastError(), win::ERROR_SERVICE_CANNOT_ACCEPT_CTRL);
    EXPECT_EQ(status.dwCurrentState, win::SERVICE_STOP_PENDING);
    // An unknown name gives a null handle and sets the last error.
    EXPECT_EQ(win::OpenServiceA(manager, "nosuch", win::SERVICE_STOP), nullptr);
    EXPECT_EQ(win::GetLastError(), win::ERROR_SERVICE_DOES_NOT_EXIST);
    // Handles of the manager are not kernel handles.
    EXPECT_FALSE(win::CloseHandle(reinterpret_cast<win::HANDLE>(service)));
    for (const win::SC_HANDLE h : {queryOnly, service, manager}) EXPECT_TRUE(win::CloseServiceHandle(h));

    // A second machine whose service stops at once. A stop sent after that finds the service not
    // running.
    auto stopped = WithService("now");
    EXPECT_EQ(StopAndWatch(0), std::vector<win::DWORD>{win::SERVICE_STOPPED});
    const win::SC_HANDLE again = win::OpenServiceA(win::OpenSCManagerA(nullptr, nullptr, win::SC_MANAGER_CONNECT), "EvilSvc",
                                                   win::SERVICE_STOP);
    EXPECT_FALSE(win::ControlService(again, win::SERVICE_CONTROL_STOP, &status));
    EXPECT_EQ(win::GetLastError(), win::ERROR_SERVICE_NOT_ACTIVE);
}

TEST_F(ServiceCallsTest, TheNinetyFiveFamilyHasNoServiceManager) {
    auto machine = MachineBuilder().Family(Family::Win9x).Install();
    // On the Win9x family, opening the manager fails and GetLastError reports
    // ERROR_CALL_NOT_IMPLEMENTED.
    EXPECT_EQ(win::OpenSCManagerA(nullptr, nullptr, win::SC_MANAGER_ALL_ACCESS), nullptr);
    EXPECT_EQ(win::GetLastError(), win::ERROR_CALL_NOT_IMPLEMENTED);
}

TEST_F(ServiceCallsTest, AStopPendingCountdownSurvivesARestartOfTheProgram) {
    auto machine = WithService("after:3");
    StopAndWatch(1); // the control and one query: two answers left
    auto reloaded = machine.Reload();
    ASSERT_TRUE(reloaded);
    const MachineService* service = (*reloaded)->FindService("evilsvc");
    ASSERT_NE(service, nullptr);
    // The reloaded machine keeps both the pending state and the remaining count. The countdown
    // therefore resumes at two rather than starting again at three.
    EXPECT_EQ(service->state, ServiceState::StopPending);
    EXPECT_EQ(service->pendingAnswers, 2);
}

} // namespace
} // namespace platform::testing
