/*
 * Checks the Windows file calls (delete, attributes, move, copy, create folder) for their results
 * and error codes on a machine built with MachineBuilder and installed onto host folders, which
 * the calls then act on. Each test installs its own machine. Every change is written through to
 * the machine file, which tests confirm with Reload. ScopedWriteFault and InjectWriteFault make
 * chosen writes fail, so failure paths can be tested too.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/crt/win_crt.h"
#include "platform/kernel/win_kernel.h"
#include "platform/machine/builder.h"
#include "platform/machine/machine_json.h"
#include "platform/support/write_faults.h"
#include "tests/platform/machine/folder_snapshot.h"

namespace platform {
namespace {

using Setup = std::function<void(MachineBuilder&)>;

// Each case has a test name, an optional extra setup, the path to delete and the expected error.
struct DeleteCase {
    const char* name;
    Setup setup;
    const char* path;
    win::DWORD error; // 0: deleted
};

class DeleteFileTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteFileTest, FollowsWindowsRules) {
    const DeleteCase& c = GetParam();
    MachineBuilder builder;
    builder.File("C:\\dir\\f.exe", "MZ");
    // The setup runs before Install, so its locks and attributes are part of the installed
    // machine.
    if (c.setup) c.setup(builder);
    const BuiltMachine m = builder.Install();
    // This is read before the call so the final check can tell whether the file was removed.
    const bool existed = std::filesystem::exists(m.Host("C:\\dir\\f.exe"));
    const win::BOOL deleted = win::DeleteFileA(c.path);
    // A success must be exactly TRUE, because the BOOL is compared with a bool.
    EXPECT_EQ(deleted, c.error == 0);
    if (c.error) {
        EXPECT_EQ(win::GetLastError(), c.error);
    }
    // The file must survive every failure and be gone after a success.
    EXPECT_EQ(std::filesystem::exists(m.Host("C:\\dir\\f.exe")), existed && c.error != 0);
}

// Plain gives the path in upper case, so names must match without regard to case. A read lock held
// by process 12 gives access denied, while an exclusive lock gives a sharing violation. A trailing
// backslash names the file as a folder.
INSTANTIATE_TEST_SUITE_P(
    Rules, DeleteFileTest,
    ::testing::Values(
        DeleteCase{"Plain", nullptr, "C:\\DIR\\F.EXE", 0},
        DeleteCase{"ReadOnly", [](MachineBuilder& b) { b.ReadOnly("C:\\dir\\f.exe"); }, "C:\\dir\\f.exe", win::ERROR_ACCESS_DENIED},
        DeleteCase{"HeldExclusively", [](MachineBuilder& b) { b.Lock("C:\\dir\\f.exe", LockKind::Exclusive); }, "C:\\dir\\f.exe", win::ERROR_SHARING_VIOLATION},
        DeleteCase{"RunningImage", [](MachineBuilder& b) { b.Lock("C:\\dir\\f.exe", LockKind::Read, 12); }, "C:\\dir\\f.exe", win::ERROR_ACCESS_DENIED},
        DeleteCase{"Folder", nullptr, "C:\\dir", win::ERROR_ACCESS_DENIED},
        DeleteCase{"Missing", nullptr, "C:\\dir\\g.exe", win::ERROR_FILE_NOT_FOUND},
        DeleteCase{"MissingFolder", nullptr, "C:\\nodir\\f.exe", win::ERROR_PATH_NOT_FOUND},
        DeleteCase{"NamedAsFolder", nullptr, "C:\\dir\\f.exe\\", win::ERROR_INVALID_NAME}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeleteFileTest, FileTheProgramHasOpenCannotBeDeleted) {
    const BuiltMachine m = MachineBuilder().File("C:\\f.exe", "MZ").Install();
    // A file the program opened with _open stays held until _close.
    const int fd = win::_open("C:\\f.exe", win::_O_RDONLY | win::_O_BINARY);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(win::DeleteFileA("C:\\f.exe"));
    EXPECT_EQ(win::GetLastError(), win::ERROR_SHARING_VIOLATION);
    EXPECT_EQ(win::_close(fd), 0);
    EXPECT_TRUE(win::DeleteFileA("C:\\f.exe"));
}

// A process that ends takes its locks with it (written through, as every change).
TEST(DeleteFileTest, RunningImageCanBeDeletedOnceItsProcessIsGone) {
    // The lock is placed on "C:\\T.EXE" while the file is "C:\\t.exe", so locks also match names
    // without regard to case.
    const BuiltMachine m = MachineBuilder().File("C:\\t.exe", "MZ").Lock("C:\\T.EXE", LockKind::Read, 77).Install();
    EXPECT_FALSE(win::DeleteFileA("C:\\t.exe"));
    // This drops the locks of process 77. Reloading the machine file then shows that the change
    // was saved.
    ASSERT_TRUE(m->RemoveLocksOf(77));
    EXPECT_TRUE(m.Reload().value()->locks().empty());
    EXPECT_TRUE(win::DeleteFileA("C:\\t.exe"));
}

// The order of the removal: reset the attributes to archive alone, then delete.
TEST(AttributesTest, ResetThenDeleteRemovesAReadOnlyHiddenFile) {
    const BuiltMachine m = MachineBuilder()
                               .File("C:\\f.exe", "MZ")
                               .Attributes("C:\\f.exe", win::FILE_ATTRIBUTE_READONLY | win::FILE_ATTRIBUTE_HIDDEN)
                               .Install();
    EXPECT_EQ(win::GetFileAttributesA("C:\\f.exe"), win::FILE_ATTRIBUTE_READONLY | win::FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(win::SetFileAttributesA("C:\\f.exe", win::FILE_ATTRIBUTE_ARCHIVE));
    // A file whose attributes are archive alone gets no entry in the attribute map.
    EXPECT_TRUE(m->config().attributes.empty()); // the default is not kept
    EXPECT_TRUE(win::DeleteFileA("C:\\f.exe"));
    EXPECT_EQ(win::GetFileAttributesA("C:\\f.exe"), win::INVALID_FILE_ATTRIBUTES);
    // A name that no longer exists gives INVALID_FILE_ATTRIBUTES with ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(win::GetLastError(), win::ERROR_FILE_NOT_FOUND);
}

TEST(AttributesTest, AreKeptAsWindowsKeepsThem) {
    const BuiltMachine m = MachineBuilder().File("C:\\dir\\f.txt", "x").Install();
    // Each case sets some flags and gives the value that must be read back. Setting 0, or NORMAL
    // alone, reads NORMAL for a file, and NORMAL with another flag reads just that flag. DIRECTORY
    // is ignored on a file. A folder always reports DIRECTORY, and NORMAL clears its other flags.
    struct Case {
        const char* path;
        win::DWORD set;
        win::DWORD reported;
    } cases[] = {
        {"C:\\dir\\f.txt", win::FILE_ATTRIBUTE_HIDDEN | win::FILE_ATTRIBUTE_SYSTEM,
         win::FILE_ATTRIBUTE_HIDDEN | win::FILE_ATTRIBUTE_SYSTEM},
        {"C:\\dir\\f.txt", 0, win::FILE_ATTRIBUTE_NORMAL},
        {"C:\\dir\\f.txt", win::FILE_ATTRIBUTE_NORMAL | win::FILE_ATTRIBUTE_READONLY, win::FILE_ATTRIBUTE_READONLY},
        {"C:\\dir\\f.txt", win::FILE_ATTRIBUTE_DIRECTORY | win::FILE_ATTRIBUTE_ARCHIVE, win::FILE_ATTRIBUTE_ARCHIVE},
        {"C:\\DIR", win::FILE_ATTRIBUTE_HIDDEN, win::FILE_ATTRIBUTE_DIRECTORY | win::FILE_ATTRIBUTE_HIDDEN},
        {"C:\\dir", win::FILE_ATTRIBUTE_NORMAL, win::FILE_ATTRIBUTE_DIRECTORY},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(win::SetFileAttributesA(c.path, c.set)) << c.path;
        EXPECT_EQ(win::GetFileAttributesA(c.path), c.reported) << c.path << " " << c.set;
        // Reload reads the machine file again, so the value must already be saved, not only held
        // in memory.
        auto reloaded = m.Reload(); // written through at once
        ASSERT_TRUE(reloaded) << reloaded.error();
        EXPECT_EQ((*reloaded)->AttributesOf((*reloaded)->Resolve(c.path)), c.reported) << c.path;
    }
}

TEST(AttributesTest, AFailedWriteOfTheMachineFailsTheCall) {
    const BuiltMachine m = MachineBuilder().File("C:\\f.txt", "x").Install();
    // This makes writes of the machine file fail. The call must then fail, and the file keeps the
    // archive attribute the builder gave it.
    ScopedWriteFault fault({WriteFaultKind::Fail, kMachineFile, 0, 0});
    EXPECT_FALSE(win::SetFileAttributesA("C:\\f.txt", win::FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(win::GetFileAttributesA("C:\\f.txt"), win::FILE_ATTRIBUTE_ARCHIVE);
}

struct MoveCase {
    const char* name;
    const char* from;
    const char* to;
    // When error is nonzero, onDiskName is not checked.
    win::DWORD error;       // 0: moved
    const char* onDiskName; // the moved file's name on disk afterwards
};

class MoveFileTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveFileTest, FollowsWindowsRules) {
    const MoveCase& c = GetParam();
    // x.exe is hidden, other.exe gives the move a target that already exists, and h.exe is held by
    // a read lock of process 3.
    const BuiltMachine m = MachineBuilder()
                               .File("C:\\dir\\x.exe", "MZ")
                               .Hidden("C:\\dir\\x.exe")
                               .File("C:\\dir\\other.exe", "")
                               .File("C:\\held\\h.exe", "")
                               .Lock("C:\\held\\h.exe", LockKind::Read, 3)
                               .Install();
    const win::BOOL moved = win::MoveFileA(c.from, c.to);
    EXPECT_EQ(moved, c.error == 0);
    if (c.error) {
        EXPECT_EQ(win::GetLastError(), c.error);
        return;
    }
    const ResolvedPath target = m->Resolve(c.to);
    ASSERT_TRUE(target.exists);
    // The name on disk follows the requested name exactly, including its case, so OnlyCase gives
    // X.EXE.
    EXPECT_EQ(target.host.filename(), c.onDiskName);
    // The source must be gone, except when the two names differ only in case and so name the same
    // file.
    EXPECT_FALSE(m->Resolve(c.from).exists && !EqualsNoCase(c.from, c.to));
    // Attributes go with the file.
    if (!target.isDirectory) {
        // The moved file keeps the hidden flag it was given and reports archive with it.
        EXPECT_EQ(win::GetFileAttributesA(c.to), win::FILE_ATTRIBUTE_HIDDEN | win::FILE_ATTRIBUTE_ARCHIVE);
    }
}

// A target that differs only in case from an existing file still counts as existing. A lock on
// another file in the target folder does not block a move into it. A folder that holds a locked
// file, or a move of a folder into itself, gives access denied.
INSTANTIATE_TEST_SUITE_P(
    Rules, MoveFileTest,
    ::testing::Values(
        MoveCase{"Rename", "C:\\dir\\x.exe", "C:\\dir\\x.Vxe", 0, "x.Vxe"},
        MoveCase{"OtherFolder", "C:\\dir\\x.exe", "C:\\held\\y.exe", 0, "y.exe"},
        MoveCase{"OnlyCase", "C:\\dir\\x.exe", "C:\\dir\\X.EXE", 0, "X.EXE"},
        MoveCase{"FolderWithFile", "C:\\dir", "C:\\moved", 0, "moved"},
        MoveCase{"TargetExists", "C:\\dir\\x.exe", "C:\\dir\\OTHER.exe", win::ERROR_ALREADY_EXISTS, ""},
        MoveCase{"TargetFolderMissing", "C:\\dir\\x.exe", "C:\\none\\x.exe", win::ERROR_PATH_NOT_FOUND, ""},
        MoveCase{"SourceMissing", "C:\\dir\\y.exe", "C:\\dir\\z.exe", win::ERROR_FILE_NOT_FOUND, ""},
        MoveCase{"HeldFile", "C:\\held\\h.exe", "C:\\held\\h.Vxe", win::ERROR_SHARING_VIOLATION, ""},
        MoveCase{"FolderWithHeldFile", "C:\\held", "C:\\held2", win::ERROR_ACCESS_DENIED, ""},
        MoveCase{"FolderIntoItself", "C:\\dir", "C:\\dir\\sub", win::ERROR_ACCESS_DENIED, ""}),
    [](const auto& info) { return std::string(info.param.name); });

class CopyFileTest : public ::testing::Test {
  protected:
    // Faults added with InjectWriteFault stay until they are cleared, so they are cleared after
    // each test.
    void TearDown() override { ClearWriteFaults(); }
    // The fixture is built once per test, so each test starts from these five files.
    BuiltMachine m_ = MachineBuilder()
                          .File("C:\\src.txt", "source")
                          .System("C:\\src.txt")
                          .File("C:\\old.txt", "old")
                          .File("C:\\ro.txt", "ro")
                          .ReadOnly("C:\\ro.txt")
                          .File("C:\\busy.txt", "busy")
                          .Lock("C:\\busy.txt", LockKind::Exclusive)
                          .Install();
    std::string Text(const char* path) { return testing::ReadText(m_.Host(path)); }
};

TEST_F(CopyFileTest, CopiesBytesAndAttributes) {
    // TRUE makes the call fail if the target exists; here the target is new.
    ASSERT_TRUE(win::CopyFileA("C:\\src.txt", "C:\\new.txt", win::TRUE));
    EXPECT_EQ(Text("C:\\new.txt"), "source");
    // The copy keeps the source's system flag and adds archive.
    EXPECT_EQ(win::GetFileAttributesA("C:\\new.txt"), win::FILE_ATTRIBUTE_SYSTEM | win::FILE_ATTRIBUTE_ARCHIVE);
}

TEST_F(CopyFileTest, OverwritesOnlyWhenAsked) {
    EXPECT_FALSE(win::CopyFileA("C:\\src.txt", "C:\\old.txt", win::TRUE));
    EXPECT_EQ(win::GetLastError(), win::ERROR_FILE_EXISTS);
    EXPECT_EQ(Text("C:\\old.txt"), "old");
    // FALSE allows overwriting, and a target that differs only in case overwrites the same file.
    ASSERT_TRUE(win::CopyFileA("C:\\src.txt", "C:\\OLD.TXT", win::FALSE));
    EXPECT_EQ(Text("C:\\old.txt"), "source");
}

TEST_F(CopyFileTest, RefusesWhatWindowsRefuses) {
    struct Case {
        const char* from;
        const char* to;
        win::DWORD error;
    } cases[] = {
        {"C:\\busy.txt", "C:\\x.txt", win::ERROR_SHARING_VIOLATION},
        {"C:\\src.txt", "C:\\ro.txt", win::ERROR_ACCESS_DENIED},
        {"C:\\src.txt", "C:\\src.txt", win::ERROR_SHARING_VIOLATION},
        {"C:\\none.txt", "C:\\x.txt", win::ERROR_FILE_NOT_FOUND},
        {"C:\\src.txt", "C:\\no\\x.txt", win::ERROR_PATH_NOT_FOUND},
        {"C:\\WINDOWS", "C:\\x", win::ERROR_ACCESS_DENIED},
    };
    // Copying a file onto itself gives a sharing violation, and a folder as the source gives
    // access denied.
    for (const Case& c : cases) {
        EXPECT_FALSE(win::CopyFileA(c.from, c.to, win::FALSE)) << c.from << " -> " << c.to;
        EXPECT_EQ(win::GetLastError(), c.error) << c.from << " -> " << c.to;
    }
    // The refused copy onto the read-only file left its contents as they were.
    EXPECT_EQ(Text("C:\\ro.txt"), "ro");
}

TEST_F(CopyFileTest, AFullDiskLeavesNoHalfCopy) {
    // With this fault the copy must fail with ERROR_DISK_FULL, and no file of the target name may
    // remain.
    InjectWriteFault({WriteFaultKind::DiskFull, "new.txt", 0, 3});
    EXPECT_FALSE(win::CopyFileA("C:\\src.txt", "C:\\new.txt", win::FALSE));
    EXPECT_EQ(win::GetLastError(), win::ERROR_DISK_FULL);
    EXPECT_FALSE(std::filesystem::exists(m_.Host("C:\\new.txt")));
}

TEST(CreateDirectoryTest, MakesOneFolder) {
    const BuiltMachine m = MachineBuilder().Install();
    EXPECT_TRUE(win::CreateDirectoryA("C:\\new", nullptr));
    EXPECT_EQ(win::GetFileAttributesA("C:\\NEW"), win::FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(win::CreateDirectoryA("C:\\New", nullptr));
    EXPECT_EQ(win::GetLastError(), win::ERROR_ALREADY_EXISTS);
    // Each call makes one folder only: C:\a does not exist, so its child cannot be made.
    EXPECT_FALSE(win::CreateDirectoryA("C:\\a\\b", nullptr));
    EXPECT_EQ(win::GetLastError(), win::ERROR_PATH_NOT_FOUND);
}

} // namespace
} // namespace platform
