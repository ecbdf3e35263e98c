// A restart of the machine: processes stop, the operations left for the start are done, and
// services and autostart programs start again.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/machine/boot.h"
#include "platform/machine/builder.h"
#include "platform/machine/pending_operations.h"
#include "platform/machine/service_install.h"
#include "tests/platform/machine/folder_snapshot.h"

namespace platform {
namespace {

// These autostart keys carry the hive prefix that RegValue takes. The boot starts programs listed
// under both keys.
constexpr char kRun[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kRunServices[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\RunServices";

// True when the machine path resolves to an existing file or folder.
bool Exists(const BuiltMachine& m, const std::string& path) { return m->Resolve(path).exists; }

// Collects the image paths of the running processes in the machine's order, so a test can compare
// which programs a boot started and in what sequence.
std::vector<std::string> Images(const Machine& m) {
    std::vector<std::string> images;
    for (const MachineProcess& p : m.processes()) images.push_back(p.image);
    return images;
}

// Makes a process with only its image set; every other field keeps its default.
MachineProcess Process(std::string image) {
    MachineProcess p;
    p.image = std::move(image);
    return p;
}

// held.exe is the image of a running process, so deleting it works only because the boot stops
// every process first.
TEST(BootTest, TheNtFamilyCarriesOutItsPendingOperationsAfterStoppingEveryProcess) {
    const BuiltMachine m = MachineBuilder()
                               .Family(Family::Nt5)
                               .File("C:\\WINDOWS\\system32\\held.exe", "MZ")
                               .File("C:\\new.dll", "new")
                               .File("C:\\old.dll", "old")
                               .File("C:\\keep.dll", "keep")
                               .File("C:\\there.dll", "there")
                               .Process(Process("C:\\WINDOWS\\system32\\held.exe"))
                               .Build();
    SetPendingOperations(m->registry(), {{"\\??\\C:\\WINDOWS\\system32\\held.exe", ""},
                                         {"\\??\\C:\\new.dll", "!\\??\\C:\\old.dll"},
                                         {"\\??\\C:\\keep.dll", "\\??\\C:\\there.dll"},
                                         {"\\??\\C:\\missing.exe", ""}});
    // The list is saved before booting, so the reload at the end can show that the boot wrote the
    // emptied list through to disk.
    ASSERT_TRUE(m->SaveRegistry());
    auto report = BootMachine(*m);
    ASSERT_TRUE(report) << report.error();
    // These check the outcomes in turn: held.exe deleted, new.dll moved over old.dll, keep.dll
    // left alone. missing.exe is reported in the lines below.
    EXPECT_FALSE(Exists(m, "C:\\WINDOWS\\system32\\held.exe"));
    EXPECT_FALSE(Exists(m, "C:\\new.dll"));
    EXPECT_EQ(testing::ReadText(m.Host("C:\\old.dll")), "new");
    // Without '!' an existing file is not replaced.
    EXPECT_EQ(testing::ReadText(m.Host("C:\\keep.dll")), "keep");
    // The list is emptied. No process remains, because this machine has no autostart entries, and
    // stopping held.exe released its lock.
    EXPECT_TRUE(PendingOperations(m->registry()).empty());
    EXPECT_TRUE(m->processes().empty());
    EXPECT_TRUE(m->locks().empty());
    const auto& lines = report->lines;
    // Report lines are compared as whole strings, so any change to their wording breaks these
    // checks.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "deleted C:\\WINDOWS\\system32\\held.exe"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "could not delete C:\\missing.exe (not found)"), lines.end());
    // Written through: a reload finds the list gone.
    auto reloaded = m.Reload();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(PendingOperations((*reloaded)->registry()).empty());
}

TEST(BootTest, NinetyFiveCarriesOutTheRenameSectionAndRetiresWininit) {
    // Only the [Rename] section is carried out, so the NUL line under [Other] leaves keep.exe
    // alone. Lines may end in \n or \r\n. In [Rename] each line is target=source, and a NUL target
    // deletes. The short names PROGRA~1\EVILAP~1 must resolve to the long folders for evil.exe to
    // be deleted.
    const std::string wininit =
        "[Other]\nNUL=C:\\WINDOWS\\keep.exe\r\n[Rename]\r\nNUL=C:\\PROGRA~1\\EVILAP~1\\evil.exe\n"
        "C:\\WINDOWS\\moved.txt=C:\\WINDOWS\\from.txt\r\n";
    const BuiltMachine m = MachineBuilder()
                               .Family(Family::Win9x)
                               .File("C:\\Program Files\\Evil App\\evil.exe", "MZ")
                               .File("C:\\WINDOWS\\keep.exe", "MZ")
                               .File("C:\\WINDOWS\\from.txt", "text")
                               .File("C:\\WINDOWS\\wininit.ini", wininit)
                               .File("C:\\WINDOWS\\wininit.bak", "an older one")
                               .Build();
    auto report = BootMachine(*m);
    ASSERT_TRUE(report) << report.error();
    EXPECT_FALSE(Exists(m, "C:\\Program Files\\Evil App\\evil.exe"));
    EXPECT_TRUE(Exists(m, "C:\\WINDOWS\\keep.exe"));
    EXPECT_EQ(testing::ReadText(m.Host("C:\\WINDOWS\\moved.txt")), "text");
    // Retiring means wininit.ini is gone and its text has replaced the older wininit.bak.
    EXPECT_FALSE(Exists(m, "C:\\WINDOWS\\wininit.ini"));
    EXPECT_EQ(testing::ReadText(m.Host("C:\\WINDOWS\\wininit.bak")), wininit);
    // Done once: a second start finds nothing to do.
    auto again = BootMachine(*m);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->lines.empty());
}

// The entries cover an unquoted path with spaces and arguments, and a bare name that resolves to
// system32\svchost32.exe. They also cover a missing file that starts nothing, a number value that
// starts nothing, and a quoted path with %windir% expanded.
TEST(BootTest, AutostartEntriesStartTheirProgramsWhenTheFilesExist) {
    const BuiltMachine m = MachineBuilder()
                               .Family(Family::Nt5)
                               .File("C:\\Program Files\\Evil App\\evil.exe", "MZ")
                               .File("C:\\WINDOWS\\system32\\svchost32.exe", "MZ")
                               .File("C:\\WINDOWS\\quoted.exe", "MZ")
                               .RegValue(kRun, "spaces", "C:\\Program Files\\Evil App\\evil.exe /silent")
                               .RegValue(kRun, "bare", "svchost32")
                               .RegValue(kRun, "gone", "C:\\WINDOWS\\gone.exe")
                               .RegValue(kRun, "number", 5u)
                               .RegValue(kRunServices, "quoted", "\"%windir%\\quoted.exe\" -x")
                               .Build();
    auto report = BootMachine(*m);
    ASSERT_TRUE(report) << report.error();
    // Run's programs come before the one from RunServices.
    EXPECT_EQ(Images(*m), (std::vector<std::string>{"C:\\Program Files\\Evil App\\evil.exe",
                                                    "C:\\WINDOWS\\system32\\svchost32.exe", "C:\\WINDOWS\\quoted.exe"}));
    // Started processes hold their images, as running ones do.
    EXPECT_EQ(m->locks().size(), 3u);
}

TEST(BootTest, AServiceWhoseKeysWereDeletedIsGoneAndTheOthersStartAgain) {
    const BuiltMachine m = MachineBuilder()
                               .File("C:\\WINDOWS\\system32\\evilsvc.exe", "MZ")
                               .File("C:\\WINDOWS\\system32\\goodsvc.exe", "MZ")
                               .Process(Process("C:\\WINDOWS\\system32\\evilsvc.exe"))
                               .Process(Process("C:\\WINDOWS\\system32\\goodsvc.exe"))
                               .Service(MachineService{"evilsvc"}, 260)
                               .Service(MachineService{"goodsvc"}, 264)
                               .Build();
    // The service's key is deleted straight from the saved registry while its process still runs.
    ASSERT_TRUE(m->registry().localMachine.FindPath("SYSTEM\\ControlSet001\\Services")->RemoveSubkey("evilsvc"));
    ASSERT_TRUE(m->SaveRegistry());
    auto report = BootMachine(*m);
    ASSERT_TRUE(report) << report.error();
    // The boot stops both processes but starts again only the service whose key remains. That
    // leaves one process, and it belongs to goodsvc.
    EXPECT_EQ(m->FindService("evilsvc"), nullptr);
    ASSERT_NE(m->FindService("goodsvc"), nullptr);
    EXPECT_EQ(m->FindService("goodsvc")->state, ServiceState::Running);
    ASSERT_EQ(m->processes().size(), 1u);
    EXPECT_EQ(m->processes()[0].service, "goodsvc");
}

} // namespace
} // namespace platform
