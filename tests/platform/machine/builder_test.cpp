/*
 * Checks what MachineBuilder produces and that it lands on disk. A test run once per family builds
 * a fresh machine and compares its Windows, system and temp folders, hosts file, autostart and
 * Perflib keys, and single fixed drive with that family's row. Another reloads a built machine
 * from its folder to show that files, attributes, locks, an extra drive and registry values were
 * all written. The rest check that an installed machine is current only while its handle lives,
 * that its folder is removed afterward, and that WriteTo refuses a folder that already holds
 * something.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/win_files.h"
#include "platform/machine/builder.h"
#include "platform/machine/installation.h"
#include "tests/platform/machine/folder_snapshot.h"

namespace platform {
namespace {

// One family's expected layout: its Windows and system folders, where its hosts file lives, and
// whether it has the Perflib 009 key.
struct LayoutCase {
    Family family;
    const char* windows;
    const char* system;
    const char* hosts;
    bool perflib;
};

class InstallationTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(InstallationTest, IsAFreshWindowsOfTheFamily) {
    const LayoutCase& c = GetParam();
    const BuiltMachine m = MachineBuilder().Family(c.family).Build();
    EXPECT_EQ(m->profile().windowsDir, c.windows);
    EXPECT_EQ(m->profile().systemDir, c.system);
    EXPECT_TRUE(m->Resolve(c.windows).isDirectory);
    EXPECT_TRUE(m->Resolve(c.system).isDirectory);
    EXPECT_TRUE(m->Resolve(m->profile().tempDir).isDirectory);
    // Every family's hosts file starts as kPlainHostsFile. On Win9x it sits in the Windows folder
    // itself; on NT it is under the system folder's drivers\etc.
    EXPECT_EQ(testing::ReadText(m.Host(c.hosts)), kPlainHostsFile);
    RegKey& hklm = m->registry().localMachine;
    EXPECT_NE(hklm.FindPath("Software\\Microsoft\\Windows\\CurrentVersion\\Run"), nullptr);
    EXPECT_NE(hklm.FindPath("Software\\Microsoft\\Windows\\CurrentVersion\\RunServices"), nullptr);
    EXPECT_EQ(hklm.FindPath("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Perflib\\009") != nullptr, c.perflib);
    EXPECT_EQ(m->drives().size(), 1u);
    EXPECT_EQ(m->drives()[0].type, DriveType::Fixed);
}

INSTANTIATE_TEST_SUITE_P(
    Families, InstallationTest,
    ::testing::Values(
        LayoutCase{Family::Win9x, "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM", "C:\\WINDOWS\\hosts", false},
        LayoutCase{Family::Nt4, "C:\\WINNT", "C:\\WINNT\\system32", "C:\\WINNT\\system32\\drivers\\etc\\hosts", true},
        LayoutCase{Family::Nt5, "C:\\WINDOWS", "C:\\WINDOWS\\system32", "C:\\WINDOWS\\system32\\drivers\\etc\\hosts", true},
        LayoutCase{Family::Nt6, "C:\\Windows", "C:\\Windows\\System32", "C:\\Windows\\System32\\drivers\\etc\\hosts", true}),
    [](const auto& info) { return std::string(FamilyName(info.param.family)); });

// Files, attributes, locks and registry values a builder adds are on disk: a machine
// loaded from the folder again sees them.
TEST(MachineBuilderTest, WhatItBuildsIsOnDisk) {
    // ReadOnly names the file in different case and still reaches it. After the reload the file
    // shows READONLY plus ARCHIVE.
    const BuiltMachine built = MachineBuilder()
                                   .Family(Family::Win9x)
                                   .File("C:\\WINDOWS\\a.exe", "MZ")
                                   .ReadOnly("C:\\windows\\A.EXE")
                                   .Lock("C:\\WINDOWS\\a.exe", LockKind::Read, 7)
                                   .Drive('D', DriveType::Fixed)
                                   .File("D:\\data\\b.txt", "b")
                                   .RegValue("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "a", "C:\\WINDOWS\\a.exe")
                                   .Build();
    auto again = built.Reload();
    ASSERT_TRUE(again) << again.error();
    const Machine& m = **again;
    const ResolvedPath a = m.Resolve("C:\\WINDOWS\\a.exe");
    ASSERT_TRUE(a.exists);
    EXPECT_EQ(m.AttributesOf(a), win::FILE_ATTRIBUTE_READONLY | win::FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(m.LockOn(a), LockKind::Read);
    EXPECT_TRUE(m.Resolve("D:\\data\\b.txt").exists);
    const RegKey* run = (*again)->registry().localMachine.FindPath("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    ASSERT_NE(run, nullptr);
    const RegValue* value = run->FindValue("a");
    ASSERT_NE(value, nullptr);
    // A string value is stored together with its terminating NUL.
    EXPECT_EQ(std::string(value->data.begin(), value->data.end()), std::string("C:\\WINDOWS\\a.exe") + '\0');
}

TEST(MachineBuilderTest, InstalledMachineIsCurrentWhileItsHandleLives) {
    std::filesystem::path folder;
    {
        const BuiltMachine m = MachineBuilder().Install();
        // The folder path is kept so it can still be checked after the handle is gone.
        folder = m.folder();
        EXPECT_EQ(CurrentMachineOrNull(), &*m);
        EXPECT_TRUE(std::filesystem::exists(folder / "machine.json"));
    }
    // Destroying the handle makes no machine current and deletes the machine's folder.
    EXPECT_EQ(CurrentMachineOrNull(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(MachineBuilderTest, WritesIntoAnEmptyFolderOnly) {
    const BuiltMachine other = MachineBuilder().Build();
    // The other machine's folder is already in use, so WriteTo fails with an error that mentions
    // "not empty".
    const Result<void> written = MachineBuilder().WriteTo(other.folder());
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().find("not empty"), std::string::npos) << written.error();
}

} // namespace
} // namespace platform
