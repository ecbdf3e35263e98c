// The program's token: privileges the machine holds can be enabled, others are reported as
// not assigned by a call that succeeds, as Windows reports them.
#include <gtest/gtest.h>

#include "platform/kernel/clock.h"
#include "platform/kernel/win_kernel.h"
#include "tests/platform/kernel/process_machine.h"

namespace platform::testing {
namespace {

class TokenCallsTest : public ::testing::Test {
  protected:
    void SetUp() override { UseVirtualClock(); }
};

// The last error is set beforehand so that EnablePrivilege's result of 0 shows the error was
// cleared rather than left over.
TEST_F(TokenCallsTest, AHeldPrivilegeIsEnabledAndTheLastErrorCleared) {
    auto machine = MachineBuilder().Family(Family::Nt5).Install();
    win::SetLastError(win::ERROR_INVALID_HANDLE);
    EXPECT_EQ(EnablePrivilege("SeShutdownPrivilege"), 0u);
    // Only the named privilege becomes enabled. SeDebugPrivilege is not asked for, so it stays out
    // of the set.
    EXPECT_EQ(CurrentMachine().run().enabledPrivileges.count("SeShutdownPrivilege"), 1u);
    EXPECT_EQ(CurrentMachine().run().enabledPrivileges.count("SeDebugPrivilege"), 0u);
}

TEST_F(TokenCallsTest, APrivilegeNotHeldIsNotAssigned) {
    // With NoPrivileges the result is ERROR_NOT_ALL_ASSIGNED, not an outright failure, and nothing
    // gets enabled.
    auto machine = MachineBuilder().Family(Family::Nt5).NoPrivileges().Install();
    EXPECT_EQ(EnablePrivilege("SeShutdownPrivilege"), win::ERROR_NOT_ALL_ASSIGNED);
    EXPECT_TRUE(CurrentMachine().run().enabledPrivileges.empty());
}

TEST_F(TokenCallsTest, ThePreviousStateNamesWhatChanged) {
    auto machine = MachineBuilder().Family(Family::Nt6).Install();
    win::HANDLE token = nullptr;
    ASSERT_TRUE(win::OpenProcessToken(win::GetCurrentProcess(), win::TOKEN_ADJUST_PRIVILEGES | win::TOKEN_QUERY, &token));
    // The LUID starts at zero here and is filled in by LookupPrivilegeValueA.
    win::TOKEN_PRIVILEGES wanted{1, {{{0, 0}, win::SE_PRIVILEGE_ENABLED}}};
    ASSERT_TRUE(win::LookupPrivilegeValueA(nullptr, "SeDebugPrivilege", &wanted.Privileges[0].Luid));
    win::TOKEN_PRIVILEGES previous{};
    win::DWORD length = 0;
    // A 4-byte previous-state buffer is too small. The call fails, puts the size it needs (one
    // TOKEN_PRIVILEGES) in length, and enables nothing, so the buffer check comes before any
    // change.
    EXPECT_FALSE(win::AdjustTokenPrivileges(token, win::FALSE, &wanted, 4, &previous, &length));
    EXPECT_EQ(win::GetLastError(), win::ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(length, sizeof(win::TOKEN_PRIVILEGES));
    EXPECT_TRUE(CurrentMachine().run().enabledPrivileges.empty()); // nothing changed
    // With enough room, previous lists the one privilege this call changed, together with its old
    // attributes.
    ASSERT_TRUE(win::AdjustTokenPrivileges(token, win::FALSE, &wanted, sizeof previous, &previous, &length));
    EXPECT_EQ(previous.PrivilegeCount, 1u);
    EXPECT_EQ(previous.Privileges[0].Luid.LowPart, wanted.Privileges[0].Luid.LowPart);
    EXPECT_EQ(previous.Privileges[0].Attributes, 0u); // it was disabled
    // DisableAllPrivileges set to TRUE, with a null new state and a zero length, turns off every
    // enabled privilege.
    ASSERT_TRUE(win::AdjustTokenPrivileges(token, win::TRUE, nullptr, 0, nullptr, nullptr));
    EXPECT_TRUE(CurrentMachine().run().enabledPrivileges.empty());
    win::CloseHandle(token);
}

TEST_F(TokenCallsTest, ATokenOpenedWithoutAdjustingRightsAdjustsNothing) {
    auto machine = MachineBuilder().Family(Family::Nt5).Install();
    win::HANDLE token = nullptr;
    ASSERT_TRUE(win::OpenProcessToken(win::GetCurrentProcess(), win::TOKEN_QUERY, &token));
    // The LUID is given directly instead of being looked up. The token was opened with TOKEN_QUERY
    // only, so it cannot adjust anything.
    win::TOKEN_PRIVILEGES wanted{1, {{{19, 0}, win::SE_PRIVILEGE_ENABLED}}};
    EXPECT_FALSE(win::AdjustTokenPrivileges(token, win::FALSE, &wanted, 0, nullptr, nullptr));
    EXPECT_EQ(win::GetLastError(), win::ERROR_ACCESS_DENIED);
    win::CloseHandle(token);
}

TEST_F(TokenCallsTest, TheTokenIsOutOfReachWhereTheMachineSaysSoAndOn9x) {
    struct Case {
        MachineBuilder builder;
        win::DWORD error;
    };
    // There are two ways to be refused. TokenDenied on an NT machine gives ERROR_ACCESS_DENIED,
    // and Win9x gives ERROR_CALL_NOT_IMPLEMENTED.
    Case cases[] = {{MachineBuilder().Family(Family::Nt5).TokenDenied(), win::ERROR_ACCESS_DENIED},
                    {MachineBuilder().Family(Family::Win9x), win::ERROR_CALL_NOT_IMPLEMENTED}};
    for (const Case& c : cases) {
        // Each case's machine is installed for one iteration only and released before the next.
        auto machine = c.builder.Install();
        win::HANDLE token = nullptr;
        EXPECT_FALSE(win::OpenProcessToken(win::GetCurrentProcess(), win::TOKEN_ADJUST_PRIVILEGES, &token));
        EXPECT_EQ(win::GetLastError(), c.error);
    }
}

TEST_F(TokenCallsTest, UnknownPrivilegeNamesAreNotFound) {
    auto machine = MachineBuilder().Family(Family::Nt4).Install();
    win::LUID luid{};
    // An empty system name is accepted like null, and privilege names match without regard to
    // case.
    EXPECT_TRUE(win::LookupPrivilegeValueA("", "sedebugprivilege", &luid));
    EXPECT_FALSE(win::LookupPrivilegeValueA(nullptr, "SeNothingPrivilege", &luid));
    EXPECT_EQ(win::GetLastError(), win::ERROR_NO_SUCH_PRIVILEGE);
}

} // namespace
} // namespace platform::testing
