// ScheduleDeleteAtReboot and AddWininitRename: the removal arranged in each family's way,
// and every shape of wininit.ini the entry has to find its place in.
#include "cleanup/reboot_removal.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/win_kernel.h"
#include "platform/machine/builder.h"
#include "platform/machine/pending_operations.h"
#include "platform/support/host_file.h"
#include "platform/support/write_faults.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using platform::Family;
using platform::MachineBuilder;

constexpr char kWininit[] = "C:\\WINDOWS\\wininit.ini";
constexpr char kTrojan[] = "C:\\WINDOWS\\SYSTEM\\trojanfile.exe";
constexpr char kShortTrojan[] = "C:\\WINDOWS\\SYSTEM\\TROJAN~1.EXE";

std::string HostText(const platform::BuiltMachine& m, const char* path) {
    auto text = platform::ReadHostFile(m.Host(path));
    return text ? *text : "(missing)";
}

class RebootRemovalTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::UseVirtualClock(); }
};

TEST_F(RebootRemovalTest, TheNtFamilyRecordsTheDeletionOnlyOfAFileThatIsThere) {
    auto machine =
        MachineBuilder().Family(Family::Nt5).File("C:\\WINDOWS\\system32\\abc.exe", "MZ").Install();
    EXPECT_EQ(ScheduleDeleteAtReboot("C:\\WINDOWS\\system32\\abc.exe"), 1);
    // No restart is promised for a file whose removal could not be arranged.
    EXPECT_EQ(ScheduleDeleteAtReboot("C:\\WINDOWS\\system32\\gone.exe"), 0);
    const auto operations = platform::PendingOperations(machine->registry());
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(operations[0].source, "\\??\\C:\\WINDOWS\\system32\\abc.exe");
    EXPECT_EQ(operations[0].target, "");
}

TEST_F(RebootRemovalTest, NinetyFiveWritesANewWininitWithTheShortPath) {
    auto machine = MachineBuilder().Family(Family::Win9x).File(kTrojan, "MZ").Install();
    EXPECT_EQ(ScheduleDeleteAtReboot(kTrojan), 1);
    EXPECT_EQ(HostText(machine, kWininit), std::string("[rename]\r\nNUL=") + kShortTrojan + "\r\n");
    // A file without a short form (it is not there) cannot be named in wininit.ini.
    EXPECT_EQ(ScheduleDeleteAtReboot("C:\\WINDOWS\\SYSTEM\\gone.exe"), 0);
    EXPECT_EQ(HostText(machine, kWininit), std::string("[rename]\r\nNUL=") + kShortTrojan + "\r\n");
}

TEST_F(RebootRemovalTest, TheEntryBecomesTheLastLineOfTheRenameSection) {
    struct Case {
        const char* before;
        const char* after; // copied lines lose their carriage returns (read in text mode)
    };
    const Case cases[] = {
        // A further section follows: the entry goes before it.
        {"[rename]\r\nNUL=C:\\OLD.EXE\r\n[other]\r\nx=1\r\n",
         "[rename]\nNUL=C:\\OLD.EXE\nNUL=C:\\NEW.EXE\r\n[other]\nx=1\n"},
        // The section's name in capitals is the same section.
        {"[RENAME]\r\nNUL=C:\\OLD.EXE\r\n[other]\r\n",
         "[RENAME]\nNUL=C:\\OLD.EXE\nNUL=C:\\NEW.EXE\r\n[other]\n"},
        // The last section: the entry is appended.
        {"[other]\r\nx=1\r\n[rename]\r\nNUL=C:\\OLD.EXE\r\n",
         "[other]\nx=1\n[rename]\nNUL=C:\\OLD.EXE\nNUL=C:\\NEW.EXE\r\n"},
        // No [rename]: the section and the entry are appended.
        {"[other]\r\nx=1\r\n", "[other]\nx=1\n[rename]\r\nNUL=C:\\NEW.EXE\r\n"},
        // A last line without a line break is ended before the entry.
        {"[rename]\r\nNUL=C:\\OLD.EXE", "[rename]\nNUL=C:\\OLD.EXE\r\nNUL=C:\\NEW.EXE\r\n"},
        {"", "[rename]\r\nNUL=C:\\NEW.EXE\r\n"},
    };
    for (const Case& c : cases) {
        auto machine = MachineBuilder().Family(Family::Win9x).File(kWininit, c.before).Install();
        EXPECT_EQ(AddWininitRename("NUL", "C:\\NEW.EXE"), 1) << c.before;
        EXPECT_EQ(HostText(machine, kWininit), c.after) << c.before;
        // The working copy stays in the temporary directory with the old content.
        EXPECT_EQ(HostText(machine, "C:\\WINDOWS\\TEMP\\wininit.ini"), c.before);
    }
}

// A file scheduled twice in one scan (met by the memory pass and the drive walk) is named once;
// the same line in another section, or another file's line, does not count.
TEST_F(RebootRemovalTest, AnEntryAlreadyThereIsNotWrittenAgain) {
    const char* before[] = {"[rename]\r\nNUL=C:\\NEW.EXE\r\n",
                            "[Rename]\r\nnul=c:\\new.exe\r\n[other]\r\n"};
    for (const char* text : before) {
        auto machine = MachineBuilder().Family(Family::Win9x).File(kWininit, text).Install();
        EXPECT_EQ(AddWininitRename("NUL", "C:\\NEW.EXE"), 1) << text;
        EXPECT_EQ(HostText(machine, kWininit), text);
    }
    auto machine = MachineBuilder()
                       .Family(Family::Win9x)
                       .File(kWininit, "[other]\r\nNUL=C:\\NEW.EXE\r\n")
                       .Install();
    EXPECT_EQ(AddWininitRename("NUL", "C:\\NEW.EXE"), 1);
    EXPECT_EQ(HostText(machine, kWininit),
              "[other]\nNUL=C:\\NEW.EXE\n[rename]\r\nNUL=C:\\NEW.EXE\r\n");
}

TEST_F(RebootRemovalTest, AReadOnlyWininitIsLeftAsItIs) {
    const char* content = "[rename]\r\nNUL=C:\\OLD.EXE\r\n";
    auto machine =
        MachineBuilder().Family(Family::Win9x).File(kWininit, content).ReadOnly(kWininit).Install();
    EXPECT_EQ(AddWininitRename("NUL", "C:\\NEW.EXE"), 0);
    EXPECT_EQ(HostText(machine, kWininit), content);
}

TEST_F(RebootRemovalTest, AWorkingCopyThatCannotBeMadeStopsTheRewrite) {
    // An old read-only working copy: copying over it fails, and its stale lines must not
    // replace those of the real file.
    const char* content = "[rename]\r\nNUL=C:\\OLD.EXE\r\n";
    auto machine = MachineBuilder()
                       .Family(Family::Win9x)
                       .File(kWininit, content)
                       .File("C:\\WINDOWS\\TEMP\\wininit.ini", "[rename]\r\nNUL=C:\\STALE.EXE\r\n")
                       .ReadOnly("C:\\WINDOWS\\TEMP\\wininit.ini")
                       .Install();
    EXPECT_EQ(AddWininitRename("NUL", "C:\\NEW.EXE"), 0);
    EXPECT_EQ(HostText(machine, kWininit), content);
}

TEST_F(RebootRemovalTest, AFailedWriteLeavesTheOldFileOrNone) {
    const char* content = "[boot]\r\nshell=x\r\n[rename]\r\nNUL=C:\\OLD.EXE\r\n[other]\r\n";
    for (int skip = 1; skip <= 8; ++skip) {
        auto machine = MachineBuilder().Family(Family::Win9x).File(kWininit, content).Install();
        // The first write is the working copy's; then the rewrite's lines and pieces.
        platform::ScopedWriteFault fault({platform::WriteFaultKind::Fail, "wininit.ini", skip, 0});
        EXPECT_EQ(AddWininitRename("NUL", "C:\\NEW.EXE"), 0) << skip;
        EXPECT_EQ(HostText(machine, kWininit), content) << skip;
    }
    for (int skip = 0; skip <= 4; ++skip) {
        auto machine = MachineBuilder().Family(Family::Win9x).Install();
        platform::ScopedWriteFault fault({platform::WriteFaultKind::Fail, "wininit.ini", skip, 0});
        EXPECT_EQ(AddWininitRename("NUL", "C:\\NEW.EXE"), 0) << skip;
        // Half an entry could name a shorter path than the one meant: no file at all.
        EXPECT_EQ(HostText(machine, kWininit), "(missing)") << skip;
    }
}

} // namespace
