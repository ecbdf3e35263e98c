// A write of the machine's own files that fails or crashes halfway leaves the machine as it
// was: in memory, and as the next start loads it from disk.
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/win_files.h"
#include "platform/machine/builder.h"
#include "platform/machine/machine_json.h"
#include "platform/support/host_file.h"
#include "platform/support/write_faults.h"
#include "tests/platform/machine/folder_snapshot.h"

namespace platform {
namespace {

class CrashTest : public ::testing::TestWithParam<WriteFaultKind> {
  protected:
    // Faults are cleared after every test, including one that stops on a failed assertion, so an
    // armed fault never reaches the next test.
    void TearDown() override { ClearWriteFaults(); }
};

TEST_P(CrashTest, FailedSettingsWriteKeepsThePreviousMachine) {
    const BuiltMachine built = MachineBuilder().File("C:\\a.exe", "MZ").ReadOnly("C:\\a.exe").Build();
    const ResolvedPath a = built->Resolve("C:\\a.exe");
    const std::string before = testing::ReadText(built.folder() / kMachineFile);

    // Arms a fault of this run's kind for writes to the machine file.
    InjectWriteFault({GetParam(), kMachineFile, 0, 40});
    // Besides leaving the file alone, the failed save keeps the attributes in memory as they were,
    // so memory and disk still agree.
    EXPECT_FALSE(built->SetAttributes(a, win::FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(built->AttributesOf(a), win::FILE_ATTRIBUTE_READONLY | win::FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(testing::ReadText(built.folder() / kMachineFile), before);
    // Only a crash leaves the atomic write's temporary file behind, and the reload below still
    // succeeds while it is present.
    EXPECT_EQ(std::filesystem::exists(AtomicWriteTempPath(built.folder() / kMachineFile)),
              GetParam() == WriteFaultKind::Crash);

    auto reloaded = built.Reload();
    ASSERT_TRUE(reloaded) << reloaded.error();
    EXPECT_EQ((*reloaded)->AttributesOf((*reloaded)->Resolve("C:\\a.exe")),
              win::FILE_ATTRIBUTE_READONLY | win::FILE_ATTRIBUTE_ARCHIVE);
}

TEST_P(CrashTest, FailedRegistryWriteKeepsThePreviousRegistry) {
    const BuiltMachine built = MachineBuilder().RegValue("HKLM\\Software\\Test", "kept", "yes").Build();
    const std::string before = testing::ReadText(built.folder() / kRegistryFile);

    // The value is removed in memory only. Because the save fails, the file still holds it, and so
    // does the machine that is reloaded from it.
    built->registry().localMachine.FindPath("Software\\Test")->RemoveValue("kept");
    InjectWriteFault({GetParam(), kRegistryFile, 0, 40});
    EXPECT_FALSE(built->SaveRegistry());
    EXPECT_EQ(testing::ReadText(built.folder() / kRegistryFile), before);

    auto reloaded = built.Reload();
    ASSERT_TRUE(reloaded) << reloaded.error();
    const RegKey* key = (*reloaded)->registry().localMachine.FindPath("Software\\Test");
    ASSERT_NE(key, nullptr);
    EXPECT_NE(key->FindValue("kept"), nullptr);
}

// Names each run after its fault kind, with "Unknown" covering a value outside the listed kinds.
std::string FaultName(const ::testing::TestParamInfo<WriteFaultKind>& info) {
    switch (info.param) {
    case WriteFaultKind::Fail: return "Fail";
    case WriteFaultKind::DiskFull: return "DiskFull";
    case WriteFaultKind::Crash: return "Crash";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Faults, CrashTest,
                         ::testing::Values(WriteFaultKind::Fail, WriteFaultKind::DiskFull, WriteFaultKind::Crash),
                         FaultName);

TEST(MachineUpdateTest, RefusesAnEditThatWouldMakeABadMachine) {
    const BuiltMachine built = MachineBuilder().Build();
    const std::string before = testing::ReadText(built.folder() / kMachineFile);
    // Clearing the drives produces a machine that fails validation on profile.windowsDirectory.
    // Update refuses it and leaves both the drives in memory and the machine file unchanged.
    const Result<void> changed = built->Update([](MachineConfig& c) { c.drives.clear(); });
    ASSERT_FALSE(changed);
    EXPECT_NE(changed.error().find("profile.windowsDirectory"), std::string::npos) << changed.error();
    EXPECT_EQ(built->drives().size(), 1u);
    EXPECT_EQ(testing::ReadText(built.folder() / kMachineFile), before);
}

} // namespace
} // namespace platform
