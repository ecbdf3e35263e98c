/*
 * Checks that WriteFileAtomically replaces a file whole or leaves it untouched, using injected
 * write faults. Each test gets a fresh temporary folder whose machine.json starts out holding "old
 * contents". A fault is armed with InjectWriteFault or ScopedWriteFault and matched by file name
 * after a number of skipped writes. TearDown clears the fault so it cannot reach the next test. A
 * failed write must keep the old contents and name the file in its error, and it leaves the temp
 * file from AtomicWriteTempPath behind only after a crash.
 */
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/support/host_file.h"
#include "platform/support/write_faults.h"

namespace platform {
namespace {

class AtomicWriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "sw-atomic-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so on success pattern holds the path of the folder
        // it made; on failure it returns null.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        target_ = folder_ / "machine.json";
        // Seeds the target so that every fault test has previous contents to check against.
        ASSERT_TRUE(WriteFileAtomically(target_, "old contents"));
    }
    void TearDown() override {
        ClearWriteFaults();
        std::filesystem::remove_all(folder_);
    }
    std::string Contents() const { return ReadHostFile(target_).value(); }
    bool TempLeft() const { return std::filesystem::exists(AtomicWriteTempPath(target_)); }

    std::filesystem::path folder_;
    std::filesystem::path target_;
};

TEST_F(AtomicWriteTest, ReplacesTheWholeFile) {
    ASSERT_TRUE(WriteFileAtomically(target_, "new"));
    EXPECT_EQ(Contents(), "new");
    EXPECT_FALSE(TempLeft());
}

struct FaultCase {
    const char* name;
    WriteFault fault;
    bool tempLeftBehind;
};

class AtomicWriteFaultTest : public AtomicWriteTest, public ::testing::WithParamInterface<FaultCase> {};

// Whatever goes wrong during the write, the old file is still there, whole.
TEST_P(AtomicWriteFaultTest, LeavesThePreviousFileIntact) {
    InjectWriteFault(GetParam().fault);
    // At 1000 bytes the new contents are larger than the DiskFull case's 10-byte limit, so that
    // write runs out of room partway.
    const Result<void> written = WriteFileAtomically(target_, std::string(1000, 'x'));
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().find("machine.json"), std::string::npos) << written.error();
    EXPECT_EQ(Contents(), "old contents");
    EXPECT_EQ(TempLeft(), GetParam().tempLeftBehind);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AtomicWriteFaultTest,
    ::testing::Values(FaultCase{"Fail", {WriteFaultKind::Fail, "machine.json", 0, 0}, false},
                      FaultCase{"DiskFull", {WriteFaultKind::DiskFull, "", 0, 10}, false},
                      // A crash never gets to clean up: the half-written new file stays.
                      FaultCase{"Crash", {WriteFaultKind::Crash, "machine.json", 0, 500}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AtomicWriteTest, FaultStrikesOnlyTheNamedFileAfterTheSkippedWrites) {
    // One skipped write: registry.reg does not match the name, the first write to machine.json is
    // skipped, the second fails, and after that the fault is spent.
    InjectWriteFault({WriteFaultKind::Fail, "machine.json", 1, 0});
    EXPECT_TRUE(WriteFileAtomically(folder_ / "registry.reg", "other file"));
    EXPECT_TRUE(WriteFileAtomically(target_, "first write passes"));
    EXPECT_FALSE(WriteFileAtomically(target_, "second write fails"));
    EXPECT_TRUE(WriteFileAtomically(target_, "a failure strikes once"));
    EXPECT_EQ(Contents(), "a failure strikes once");
}

TEST(WriteFaultsTest, FullDiskStaysFullUntilCleared) {
    ScopedWriteFault full({WriteFaultKind::DiskFull, "", 0, 6});
    // With a limit of 6 bytes, the first 4-byte write is allowed in full; the second gets only the
    // 2 bytes left and reports DiskFull; after that nothing fits until the fault is cleared.
    const WriteVerdict first = CheckWrite("a.txt", 4);
    EXPECT_EQ(first.allowed, 4u);
    EXPECT_FALSE(first.fault);
    const WriteVerdict second = CheckWrite("b.txt", 4);
    EXPECT_EQ(second.allowed, 2u);
    EXPECT_EQ(second.fault, WriteFaultKind::DiskFull);
    EXPECT_EQ(CheckWrite("c.txt", 1).allowed, 0u);
    ClearWriteFaults();
    EXPECT_EQ(CheckWrite("c.txt", 1).allowed, 1u);
}

} // namespace
} // namespace platform
