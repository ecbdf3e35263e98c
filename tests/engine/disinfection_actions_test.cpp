// ApplyAction on files of a machine: each action code, its line word for word, which values
// fill it, and what becomes of the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/disinfection_actions.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/win_files.h"
#include "platform/machine/builder.h"
#include "tests/cleanup/message_box_watch.h"
#include "tests/engine/report_window.h"
#include "tests/platform/kernel/process_machine.h"

namespace {

using platform::MachineBuilder;

// Each test builds a fresh machine, sets the shared scanState with Matched the way a match leaves
// it, calls ApplyAction, and then checks three things: the lines the ReportWindow collected,
// whether the file still exists, and the counters filesRemoved and restartNeeded. The path and
// name passed to ApplyAction can differ from the displayed texts in scanState, which shows which
// of the two a report line is built from. Remove, delete, rename, leave and unknown action codes
// are each covered, along with a removal that has to wait for a restart.
bool Exists(const std::string& path) {
    return win::GetFileAttributesA(path.c_str()) != win::INVALID_FILE_ATTRIBUTES;
}

class Actions : public ::testing::Test {
  protected:
    void SetUp() override { platform::UseVirtualClock(); }
    // As the entry-point check leaves them before the action.
    void Matched(const char* path, const char* name, ActionCode action) {
        // ApplyAction takes the action from here; displayPath and threatName are the texts that
        // some report lines are built from instead of the arguments.
        scanState.action = action;
        scanState.displayPath.Set(path);
        scanState.threatName.Set(name);
    }
};

TEST_F(Actions, RemovesAFileWhateverItsAttributes) {
    // Archive alone, and read-only with hidden and system: both must end with the file gone and
    // exactly one removal counted, so attributes do not block removal.
    for (win::DWORD attributes : {win::FILE_ATTRIBUTE_ARCHIVE,
                                  win::FILE_ATTRIBUTE_READONLY | win::FILE_ATTRIBUTE_HIDDEN |
                                      win::FILE_ATTRIBUTE_SYSTEM}) {
        auto machine = MachineBuilder().File("C:\\dir\\x.exe", "MZ").Attributes("C:\\dir\\x.exe", attributes).Install();
        ReportWindow window;
        Matched("C:\\dir\\x.exe", "W32/Crypt.T.Trojan", ActionRemove);
        ApplyAction("C:\\dir\\x.exe", "W32/Crypt.T.Trojan");
        EXPECT_EQ(window.lines(), (std::vector<std::string>{"C:\\dir\\x.exe     W32/Crypt.T.Trojan removed"}));
        EXPECT_FALSE(Exists("C:\\dir\\x.exe"));
        EXPECT_EQ(scanState.filesRemoved, 1);
        EXPECT_EQ(scanState.restartNeeded, 0);
    }
}

TEST_F(Actions, AFailedSchedulingDoesNotTakeBackAnEarlierFilesRestart) {
    using platform::testing::Running;
    using platform::testing::Unkillable;
    const char* first = "C:\\WINDOWS\\SYSTEM\\one.exe";
    const char* second = "C:\\WINDOWS\\SYSTEM\\two.exe";
    // A 9x machine where each file is the image of an unkillable running process, so removal fails
    // and a restart is scheduled through wininit.ini.
    auto machine = MachineBuilder()
                       .Family(platform::Family::Win9x)
                       .File(first, "MZ")
                       .File(second, "MZ")
                       .Process(Unkillable(Running(first, 400)))
                       .Process(Unkillable(Running(second, 404)))
                       .Install();
    ReportWindow window;
    for (const char* path : {first, second}) {
        // Declared inside the loop, so each file's watch sees only the box shown for that file.
        MessageBoxWatch box(path); // "Could not kill process"
        Matched(path, "W32/Crypt.T.Trojan", ActionRemove);
        ApplyAction(path, "W32/Crypt.T.Trojan");
        EXPECT_TRUE(box.Shown());
        EXPECT_EQ(window.lines().back(), std::string(path) + "     W32/Crypt.T.Trojan Unable to remove");
        EXPECT_EQ(scanState.restartNeeded, 1) << path;
        // The next scheduling cannot write wininit.ini.
        win::SetFileAttributesA("C:\\WINDOWS\\wininit.ini", win::FILE_ATTRIBUTE_READONLY);
    }
    // One "Unable to remove" line per file, the first file still present, and nothing counted as
    // removed, because scheduling does not delete anything now.
    EXPECT_EQ(window.lines().size(), 2u);
    EXPECT_TRUE(Exists(first));
    EXPECT_EQ(scanState.filesRemoved, 0);
}

TEST_F(Actions, AFileWhoseAttributesCannotBeSetIsReportedFromTheDisplayedTexts) {
    // The machine has no files, so the attributes of the path given to ApplyAction cannot be set;
    // restartNeeded is preset to 7 to show that it is left untouched.
    auto machine = MachineBuilder().Install();
    ReportWindow window;
    Matched("C:\\shown\\path", "Shown.Name", ActionDelete);
    scanState.restartNeeded = 7;
    ApplyAction("C:\\dir\\gone.exe", "W32/Crypt.T.Trojan");
    EXPECT_EQ(window.lines(), (std::vector<std::string>{"C:\\shown\\path     Shown.Name Unable to remove"}));
    EXPECT_EQ(scanState.filesRemoved, 0);
    EXPECT_EQ(scanState.restartNeeded, 7); // nothing scheduled
}

TEST_F(Actions, RenameReplacesTheCharacterAfterTheLastDot) {
    // Each row is a file, the path passed to ApplyAction, an optional clashing file, the expected
    // line, and what exists afterwards.
    const struct {
        const char* file;
        const char* path;
        const char* other; // another file of the machine, or nullptr
        const char* line;
        const char* renamed; // what exists afterwards, or nullptr
    } cases[] = {
        {"C:\\dir\\x.exe", "C:\\dir\\x.exe", nullptr, "C:\\dir\\x.exe     W32/Crypt.Trojan renamed",
         "C:\\dir\\x.Vxe"},
        {"C:\\dir\\x.exe", "C:\\dir\\x.exe", "C:\\dir\\x.Vxe", "C:\\dir\\x.exe     W32/Crypt.Trojan Rename failed",
         nullptr},
        // The last dot is the folder's: the target lies in a folder that does not exist.
        {"C:\\my.dir\\evil", "C:\\my.dir\\evil", nullptr, "C:\\my.dir\\evil     W32/Crypt.Trojan Rename failed",
         nullptr},
        {"C:\\dir\\evil", "C:\\dir\\evil", nullptr, "C:\\dir\\evil     W32/Crypt.Trojan renamed", "C:\\dir\\evil"},
    };
    for (const auto& c : cases) {
        MachineBuilder builder;
        builder.File(c.file, "MZ");
        if (c.other) builder.File(c.other, "other");
        auto machine = builder.Install();
        ReportWindow window;
        Matched(c.path, "W32/Crypt.Trojan", ActionRename);
        ApplyAction(c.path, "W32/Crypt.Trojan");
        EXPECT_EQ(window.lines(), (std::vector<std::string>{c.line})) << c.path;
        // The renamed path can equal the original, as for a name without a dot, where the rename
        // still reports success.
        if (c.renamed) {
            EXPECT_TRUE(Exists(c.renamed)) << c.renamed;
        }
        EXPECT_EQ(scanState.filesRemoved, 0);
    }
    // A trailing dot gets "V" appended; with dots in both folder and file, only the last one, the
    // file's, counts.
    EXPECT_EQ(RenameTarget("C:\\dir\\a."), "C:\\dir\\a.V");
    EXPECT_EQ(RenameTarget("C:\\a.b\\c.d"), "C:\\a.b\\c.V");
}

TEST_F(Actions, LeaveReportsFromTheDisplayedTextsAndOtherCodesDoNothing) {
    auto machine = MachineBuilder().File("C:\\dir\\x.exe", "MZ").Install();
    ReportWindow window;
    Matched("C:\\shown.exe", "Shown.Name", ActionLeave);
    ApplyAction("C:\\dir\\x.exe", "W32/Crypt.T.Trojan");
    // These values lie outside the handled codes; none of them adds a line, so only the leave line
    // from the displayed texts remains.
    for (ActionCode action : {0, 99, 104, -100}) {
        scanState.action = action;
        ApplyAction("C:\\dir\\x.exe", "W32/Crypt.T.Trojan");
    }
    EXPECT_EQ(window.lines(),
              (std::vector<std::string>{"C:\\shown.exe     Shown.Name not disinfected as per user's selection"}));
    EXPECT_TRUE(Exists("C:\\dir\\x.exe"));
    EXPECT_EQ(scanState.filesRemoved, 0);
}

} // namespace
