// CheckEntryPointSignatures on files of a machine: what is not a match, the normal way, the
// memory-mode return and the pending-action way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/entry_point_check.h"
#include "engine/memory_file_view.h"
#include "engine/pe_reader.h"
#include "engine/signature_matcher.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/win_files.h"
#include "platform/machine/builder.h"
#include "tests/engine/infected_samples.h"
#include "tests/engine/report_window.h"

namespace {

using platform::MachineBuilder;

constexpr char kFile[] = "C:\\dir\\x.exe";
// The report line expected after a removal: path, five blanks, record name, then " removed".
const std::string kRemoved = std::string(kFile) + "     " + kSmallRecordName + " removed";

// INVALID_FILE_ATTRIBUTES from the attribute query means the path is not there.
bool Exists(const char* path) { return win::GetFileAttributesA(path) != win::INVALID_FILE_ATTRIBUTES; }

class EntryPointCheck : public ::testing::Test {
  protected:
    // Installs the virtual clock and keeps it, so a test can clear and read the sleeps it records.
    void SetUp() override { clock_ = &platform::UseVirtualClock(); }
    // A drive walk: outside the memory pass, removing.
    void DriveWalk() {
        // Call this after making ReportWindow, whose constructor resets scanState and would undo
        // these settings.
        scanState.memoryMode = false;
        scanState.action = ActionRemove;
    }
    platform::VirtualClock* clock_ = nullptr;
};

TEST_F(EntryPointCheck, FilesThatAreNoMatchGiveNothing) {
    std::vector<unsigned char> probe2Differs = InfectedSample(kSmallRecord);
    {
        // Flip the last byte of probe 2 where the reader maps it.
        engine::MemoryFileView view(probe2Differs);
        // The reader maps probe 2's RVA, the entry point plus the record's probe2Offset, to a file
        // offset, so the byte flipped below is the one the check reads there.
        PeImageInfo info;
        ASSERT_TRUE(engine::ReadPeFileHeader(view, info) && engine::ReadPeSectionTable(view, info));
        const EntryPointSignature record = SignatureTable::BuiltIn().Record(kSmallRecord);
        const std::uint32_t at = engine::RvaToFileOffset(
            info.AddressOfEntryPoint() + static_cast<std::uint32_t>(record.probe2Offset()), view, info);
        // The flipped byte at + 19 must lie inside the sample.
        ASSERT_LT(at + 20, probe2Differs.size());
        probe2Differs[at + 19] ^= 0xFF;
    }
    std::vector<unsigned char> noSignature = InfectedSample(kSmallRecord);
    // Byte 60 is the low byte of e_lfanew, so this overwrites the first byte of the PE signature.
    noSignature[noSignature[60]] = 'X';
    auto machine = MachineBuilder()
                       .File("C:\\locked.exe", InfectedSample(kSmallRecord))
                       .Lock("C:\\locked.exe", platform::LockKind::Exclusive)
                       .File("C:\\short.exe", std::string(61, 'M'))
                       .File("C:\\nosig.exe", noSignature)
                       .File("C:\\probe2.exe", probe2Differs)
                       .Install();
    ReportWindow window;
    DriveWalk();
    // Five files that give 0 and no report line: one held under an exclusive lock, one of 61
    // bytes, one without a signature, one where probe 2 differs, and a path that does not exist.
    for (const char* path : {"C:\\locked.exe", "C:\\short.exe", "C:\\nosig.exe", "C:\\probe2.exe",
                             "C:\\missing.exe"}) {
        EXPECT_EQ(CheckEntryPointSignatures(EntryPointThreatName, path), 0) << path;
    }
    EXPECT_TRUE(window.lines().empty());
    EXPECT_EQ(scanState.filesInfected, 0);
    EXPECT_TRUE(Exists("C:\\probe2.exe"));
}

// On a drive walk a match returns 1, writes one report line, deletes the file and counts it as
// infected and removed. It also records the threat name and path, and leaves examinedFilePath
// empty.
TEST_F(EntryPointCheck, AMatchIsCountedNamedAndRemoved) {
    auto machine = MachineBuilder().File(kFile, InfectedSample(kSmallRecord)).Install();
    ReportWindow window;
    DriveWalk();
    EXPECT_EQ(CheckEntryPointSignatures(EntryPointThreatName, kFile), 1);
    EXPECT_EQ(window.lines(), (std::vector<std::string>{kRemoved}));
    EXPECT_FALSE(Exists(kFile));
    EXPECT_EQ(scanState.filesInfected, 1);
    EXPECT_EQ(scanState.filesRemoved, 1);
    EXPECT_EQ(scanState.threatName.view(), kSmallRecordName);
    EXPECT_EQ(scanState.displayPath.view(), kFile);
    EXPECT_TRUE(scanState.examinedFilePath.empty());
}

// In memory mode the file stays and no line is written, but processInfected is set and
// examinedFilePath keeps the path for a later action.
TEST_F(EntryPointCheck, InMemoryModeTheFileIsOnlyMarked) {
    auto machine = MachineBuilder().File(kFile, InfectedSample(kSmallRecord)).Install();
    ReportWindow window;
    scanState.action = ActionRemove; // memoryMode is true at load
    EXPECT_EQ(CheckEntryPointSignatures(EntryPointThreatName, kFile), 1);
    EXPECT_TRUE(scanState.processInfected);
    EXPECT_TRUE(Exists(kFile));
    EXPECT_TRUE(window.lines().empty());
    EXPECT_EQ(scanState.filesInfected, 1);
    EXPECT_EQ(scanState.threatName.view(), kSmallRecordName);
    EXPECT_EQ(scanState.displayPath.view(), kFile);
    EXPECT_EQ(scanState.examinedFilePath.view(), kFile);
}

// examinedFilePath already names this file and memoryAction is set. The call reports "System
// Memory" and then the file, and sleeps 1000 on the clock once. It then takes memoryAction as the
// action, removes the file, returns 0 and leaves filesInfected at 0.
TEST_F(EntryPointCheck, PendingActionReportsTheProcessThenActs) {
    auto machine = MachineBuilder().File(kFile, InfectedSample(kSmallRecord)).Install();
    ReportWindow window;
    scanState.action = ActionRename;
    scanState.memoryAction = ActionRemove;
    scanState.threatName.Set(kSmallRecordName);
    scanState.displayPath.Set("C:\\dir\\x.exe");
    scanState.examinedFilePath.Set(kFile);
    // Drops sleeps recorded earlier, so only this call's sleep is compared.
    clock_->ForgetSleeps();
    EXPECT_EQ(CheckEntryPointSignatures(EntryPointThreatName, kFile), 0);
    EXPECT_EQ(window.lines(), (std::vector<std::string>{"System Memory    W32/Crypt.Trojan removed",
                                                        "C:\\dir\\x.exe     W32/Crypt.Trojan removed"}));
    EXPECT_EQ(clock_->Sleeps(), (std::vector<std::uint32_t>{1000}));
    EXPECT_EQ(scanState.action, ActionRemove);
    EXPECT_FALSE(Exists(kFile));
    EXPECT_EQ(scanState.filesInfected, 0);
    EXPECT_TRUE(scanState.examinedFilePath.empty());
}

TEST_F(EntryPointCheck, WithoutAMainWindowTheNormalWayIsTaken) {
    auto machine = MachineBuilder().File(kFile, InfectedSample(kSmallRecord)).Install();
    // No ReportWindow exists here to reset scanState, so it is reset by hand at both ends.
    scanState = ScanState{};
    DriveWalk();
    scanState.memoryAction = ActionRemove;
    EXPECT_EQ(CheckEntryPointSignatures(EntryPointThreatName, kFile), 1);
    EXPECT_EQ(scanState.filesInfected, 1);
    EXPECT_FALSE(Exists(kFile));
    scanState = ScanState{};
}

// The autostart value name is cleared while filesInfected is 0, and kept once a file has been
// counted as infected.
TEST_F(EntryPointCheck, TheAutostartNameIsClearedOnlyUntilAFirstInfection) {
    auto machine = MachineBuilder().File("C:\\clean.txt", "text").Install();
    ReportWindow window;
    DriveWalk();
    scanState.autostartValueName.Set("Old");
    CheckEntryPointSignatures(EntryPointThreatName, "C:\\clean.txt");
    EXPECT_TRUE(scanState.autostartValueName.empty());
    scanState.filesInfected = 1;
    scanState.autostartValueName.Set("Known");
    CheckEntryPointSignatures(EntryPointThreatName, "C:\\clean.txt");
    EXPECT_EQ(scanState.autostartValueName.view(), "Known");
}

} // namespace
