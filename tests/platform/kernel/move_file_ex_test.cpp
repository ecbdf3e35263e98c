// MoveFileExA: a deletion or a move recorded for the next start of the NT family, in
// PendingFileRenameOperations as Windows keeps it.
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/clock.h"
#include "platform/kernel/win_kernel.h"
#include "platform/machine/pending_operations.h"
#include "platform/support/host_file.h"
#include "tests/platform/kernel/process_machine.h"

namespace platform::testing {
namespace {

// Both files are created by the tests that use them. kEvil's folder is named in a different case
// in the first test.
constexpr char kEvil[] = "C:\\WINDOWS\\system32\\evil.exe";
constexpr char kOther[] = "C:\\WINDOWS\\other.dll";

// The value's bytes as text, zeros shown as '|'.
std::string PendingValueText() {
    const RegKey* key = CurrentMachine().registry().localMachine.FindPath(kSessionManagerKey);
    const RegValue* value = key ? key->FindValue(kPendingOperationsValue) : nullptr;
    if (!value) return "(none)";
    EXPECT_EQ(value->type, kRegMultiSz);
    std::string text(value->data.begin(), value->data.end());
    for (char& c : text) c = c ? c : '|';
    return text;
}

class MoveFileExTest : public ::testing::Test {
  protected:
    void SetUp() override { UseVirtualClock(); }
};

TEST_F(MoveFileExTest, DelayedOperationsAreRecordedInPairsAndWrittenThrough) {
    auto machine = MachineBuilder().Family(Family::Nt5).File(kEvil, "MZ").File(kOther, "MZ").Install();
    ASSERT_TRUE(win::MoveFileExA("c:\\windows\\SYSTEM32\\evil.exe", nullptr, win::MOVEFILE_DELAY_UNTIL_REBOOT));
    ASSERT_TRUE(win::MoveFileExA(kOther, "C:\\WINDOWS\\new.dll",
                                 win::MOVEFILE_DELAY_UNTIL_REBOOT | win::MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(PendingValueText(),
              "\\??\\C:\\WINDOWS\\system32\\evil.exe||\\??\\C:\\WINDOWS\\other.dll|!\\??\\C:\\WINDOWS\\new.dll||");
    // The reloaded machine still holds two operations, so the value was saved, not just kept in
    // memory.
    auto reloaded = machine.Reload();
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(PendingOperations((*reloaded)->registry()).size(), 2u);
    // Nothing happens before the restart.
    EXPECT_NE(win::GetFileAttributesA(kEvil), win::INVALID_FILE_ATTRIBUTES);
}

// On Nt6 a missing source is refused with ERROR_FILE_NOT_FOUND. On Win9x the call is not
// implemented even for a file that exists. Neither writes the value.
TEST_F(MoveFileExTest, AMissingFileOrTheNinetyFiveFamilyRecordsNothing) {
    {
        auto machine = MachineBuilder().Family(Family::Nt6).Install();
        EXPECT_FALSE(win::MoveFileExA(kEvil, nullptr, win::MOVEFILE_DELAY_UNTIL_REBOOT));
        EXPECT_EQ(win::GetLastError(), win::ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(PendingValueText(), "(none)");
    }
    auto machine = MachineBuilder().Family(Family::Win9x).File("C:\\WINDOWS\\evil.exe", "MZ").Install();
    EXPECT_FALSE(win::MoveFileExA("C:\\WINDOWS\\evil.exe", nullptr, win::MOVEFILE_DELAY_UNTIL_REBOOT));
    EXPECT_EQ(win::GetLastError(), win::ERROR_CALL_NOT_IMPLEMENTED);
    EXPECT_EQ(PendingValueText(), "(none)");
}

TEST_F(MoveFileExTest, WithoutTheDelayItMovesNowAndReplacesOnlyWhenAsked) {
    auto machine = MachineBuilder().File(kEvil, "new").File(kOther, "old").Install();
    // With no flags, an existing destination is refused with ERROR_ALREADY_EXISTS.
    EXPECT_FALSE(win::MoveFileExA(kEvil, kOther, 0));
    EXPECT_EQ(win::GetLastError(), win::ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(win::MoveFileExA(kEvil, kOther, win::MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(win::GetFileAttributesA(kEvil), win::INVALID_FILE_ATTRIBUTES);
    // The destination's host file now holds the source's text "new", so the old content was
    // replaced.
    auto moved = ReadHostFile(machine.Host(kOther));
    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, "new");
    EXPECT_EQ(PendingValueText(), "(none)");
}

} // namespace
} // namespace platform::testing
