// Files opened relative to the folder their path leads to: the same answers as a path opened
// from the top, and a folder that moved or went behind the program's back (it, or a folder
// above it) is never used at its old place.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/crt/win_crt.h"
#include "platform/kernel/win_errors.h"
#include "platform/kernel/win_kernel.h"
#include "platform/machine/builder.h"
#include "tests/platform/machine/folder_snapshot.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::ReadText;

constexpr int kRead = win::_O_RDONLY | win::_O_BINARY;
constexpr int kWrite = win::_O_WRONLY | win::_O_BINARY;
constexpr int kCreate = win::_O_WRONLY | win::_O_CREAT | win::_O_EXCL | win::_O_BINARY;

std::string Error(win::DWORD error) {
    return "error " + std::to_string(error);
}

// What opening `path` gives: its bytes (up to 16), or "error N".
std::string Opened(const char* path, int flags = kRead) {
    const int fd = win::_open(path, flags, win::_S_IREAD | win::_S_IWRITE);
    if (fd < 0) return Error(win::GetLastError());
    char bytes[16] = {};
    const int n = (flags & 3) == win::_O_RDONLY ? win::_read(fd, bytes, sizeof bytes) : 0;
    win::_close(fd);
    return std::string(bytes, static_cast<std::size_t>(std::max(n, 0)));
}

struct RuleCase {
    const char* path;
    int flags;
    std::string expected;
};

TEST(OpenInFolderTest, AnswersAsAPathFromTheTop) {
    const BuiltMachine m = MachineBuilder()
                               .File("C:\\dir\\plain.txt", "plain")
                               .File("C:\\dir\\Long Name.html", "long")
                               .File("C:\\dir\\ro.txt", "ro")
                               .ReadOnly("C:\\dir\\ro.txt")
                               .File("C:\\dir\\busy.exe", "busy")
                               .Lock("C:\\dir\\busy.exe", LockKind::Exclusive)
                               .File("C:\\dir\\mapped.exe", "MZ")
                               .Lock("C:\\dir\\mapped.exe", LockKind::Read, 8)
                               .File("C:\\other\\t.exe", "target")
                               .Install();
    fs::create_symlink("../other/t.exe", m.Host("C:\\dir") / "inside.exe");
    fs::create_symlink("/", m.Host("C:\\dir") / "out");
    const RuleCase cases[] = {
        {"C:\\dir\\plain.txt", kRead, "plain"},
        {"c:\\DIR\\PLAIN.TXT", kRead, "plain"},
        {"C:\\dir\\LONGNA~1.HTM", kRead, "long"},
        {"C:\\dir\\ro.txt", kRead, "ro"},
        {"C:\\dir\\ro.txt", kWrite, Error(win::ERROR_ACCESS_DENIED)},
        {"C:\\dir\\busy.exe", kRead, Error(win::ERROR_SHARING_VIOLATION)},
        {"C:\\dir\\mapped.exe", kRead, "MZ"},
        {"C:\\dir\\mapped.exe", kWrite, Error(win::ERROR_SHARING_VIOLATION)},
        {"C:\\dir\\inside.exe", kRead, "target"},
        {"C:\\dir\\out", kRead, Error(win::ERROR_FILE_NOT_FOUND)},
        {"C:\\dir\\missing.txt", kRead, Error(win::ERROR_FILE_NOT_FOUND)},
        {"C:\\dir\\plain.txt", kCreate, Error(win::ERROR_FILE_EXISTS)},
    };
    // The first round finds the folder; the second opens in the folder found before.
    for (int round = 0; round < 2; ++round) {
        for (const RuleCase& c : cases) {
            SCOPED_TRACE(std::string(c.path) + " round " + std::to_string(round));
            EXPECT_EQ(Opened(c.path, c.flags), c.expected);
        }
    }
    EXPECT_NE(m->Resolve("C:\\dir\\plain.txt").folder, nullptr);
    EXPECT_EQ(m->Resolve("C:\\dir\\inside.exe").folder, nullptr); // reached by a link
    // A new file is made in the folder, under the name as written.
    EXPECT_EQ(Opened("C:\\DIR\\New.txt", kCreate), "");
    EXPECT_TRUE(fs::exists(m.Host("C:\\dir") / "New.txt"));
    EXPECT_EQ(ReadText(m.Host("C:\\other\\t.exe")), "target");
}

// A change made behind the program's back after it opened C:\top\dir\plain.txt and
// C:\via\plain.txt (C:\via a link to C:\top\dir), and what opening a path gives then.
struct MovedCase {
    const char* change;
    std::function<void(const fs::path& drive, const fs::path& outside)> make;
    const char* path;
    std::string expected;
};

TEST(OpenInFolderTest, AFolderMovedBehindTheProgramsBackIsNeverUsedAtItsOldPlace) {
    const std::string pathNotFound = Error(win::ERROR_PATH_NOT_FOUND);
    const auto renameFolder = [](const fs::path& d, const fs::path&) { fs::rename(d / "top/dir", d / "top/moved"); };
    const auto renameGrandparent = [](const fs::path& d, const fs::path&) { fs::rename(d / "top", d / "other"); };
    const MovedCase cases[] = {
        {"the folder renamed", renameFolder, "C:\\top\\dir\\plain.txt", pathNotFound},
        {"the folder renamed", renameFolder, "C:\\top\\moved\\plain.txt", "plain"},
        {"its grandparent renamed", renameGrandparent, "C:\\top\\dir\\plain.txt", pathNotFound},
        {"its grandparent renamed", renameGrandparent, "C:\\other\\dir\\plain.txt", "plain"},
        {"the folder removed",
         [](const fs::path& d, const fs::path&) { fs::remove_all(d / "top/dir"); },
         "C:\\top\\dir\\plain.txt", pathNotFound},
        {"another folder of its name in its place",
         [](const fs::path& d, const fs::path&) {
             fs::rename(d / "top/dir", d / "top/moved");
             fs::create_directory(d / "top/dir");
             std::ofstream(d / "top/dir/plain.txt") << "new";
         },
         "C:\\top\\dir\\plain.txt", "new"},
        {"another grandparent of its name in its place",
         [](const fs::path& d, const fs::path&) {
             fs::rename(d / "top", d / "other");
             fs::create_directories(d / "top/dir");
             std::ofstream(d / "top/dir/plain.txt") << "newer";
         },
         "C:\\top\\dir\\plain.txt", "newer"},
        {"the grandparent renamed and renamed back",
         [](const fs::path& d, const fs::path&) {
             fs::rename(d / "top", d / "other");
             fs::rename(d / "other", d / "top");
         },
         "C:\\top\\dir\\plain.txt", "plain"},
        {"the folder moved and a link inside the drive put in its place",
         [](const fs::path& d, const fs::path&) {
             fs::rename(d / "top/dir", d / "top/moved");
             fs::create_directory_symlink("moved", d / "top/dir");
         },
         "C:\\top\\dir\\plain.txt", "plain"},
        {"the folder moved out of the drive and a link put in its place",
         [](const fs::path& d, const fs::path& out) {
             fs::rename(d / "top/dir", out / "dir");
             fs::create_directory_symlink(out / "dir", d / "top/dir");
         },
         "C:\\top\\dir\\plain.txt", pathNotFound},
        {"a link on the way led elsewhere",
         [](const fs::path& d, const fs::path&) {
             fs::remove(d / "via");
             fs::create_directory_symlink("top/other", d / "via");
         },
         "C:\\via\\plain.txt", "other"},
        {"the grandparent moved out of the drive and a link put in its place",
         [](const fs::path& d, const fs::path& out) {
             fs::rename(d / "top", out / "top");
             fs::create_directory_symlink(out / "top", d / "top");
         },
         "C:\\top\\dir\\plain.txt", pathNotFound},
    };
    for (const MovedCase& c : cases) {
        SCOPED_TRACE(std::string(c.change) + ": " + c.path);
        const BuiltMachine m = MachineBuilder()
                                   .File("C:\\top\\dir\\plain.txt", "plain")
                                   .File("C:\\top\\other\\plain.txt", "other")
                                   .Install();
        const fs::path drive = m->FindDrive('C')->hostFolder;
        const fs::path outside = m.folder() / "outside";
        fs::create_directory(outside);
        fs::create_directory_symlink("top/dir", drive / "via");
        ASSERT_EQ(Opened("C:\\top\\dir\\plain.txt"), "plain");
        ASSERT_EQ(Opened("C:\\via\\plain.txt"), "plain");
        ASSERT_NE(m->Resolve("C:\\top\\dir\\plain.txt").folder, nullptr);
        c.make(drive, outside);
        EXPECT_EQ(Opened(c.path), c.expected);
        // And again, now that the folder was looked for after the change.
        EXPECT_EQ(Opened(c.path), c.expected);
    }
}

// A file replaced behind the program's back in a folder found before is asked about as it is
// now: a lock lies on the file, whatever name it has.
TEST(OpenInFolderTest, AFileReplacedBehindTheProgramsBackIsAskedAboutAsItIsNow) {
    const BuiltMachine m = MachineBuilder()
                               .File("C:\\dir\\plain.txt", "plain")
                               .File("C:\\dir\\busy.exe", "busy")
                               .Lock("C:\\dir\\busy.exe", LockKind::Exclusive)
                               .Install();
    ASSERT_EQ(Opened("C:\\dir\\plain.txt"), "plain");
    ASSERT_EQ(Opened("C:\\dir\\plain.txt"), "plain");
    fs::rename(m.Host("C:\\dir\\busy.exe"), m.Host("C:\\dir\\plain.txt"));
    EXPECT_EQ(Opened("C:\\dir\\plain.txt"), Error(win::ERROR_SHARING_VIOLATION));
    fs::remove(m.Host("C:\\dir\\plain.txt"));
    fs::create_directory(m.Host("C:\\dir") / "plain.txt");
    EXPECT_EQ(Opened("C:\\dir\\plain.txt"), Error(win::ERROR_ACCESS_DENIED)); // a folder now
}

// A drive whose own folder is a link (a partition mounted elsewhere): its folders are opened
// in as well, through the link as it is now, so another medium behind it is seen at once.
TEST(OpenInFolderTest, ADriveGivenAsALinkFollowsItsLinkAsItIsNow) {
    const BuiltMachine m = MachineBuilder().File("C:\\top\\dir\\plain.txt", "plain").Install();
    const fs::path drive = m->FindDrive('C')->hostFolder;
    const fs::path first = m.folder() / "first medium";
    const fs::path second = m.folder() / "second medium";
    fs::rename(drive, first);
    fs::create_directory_symlink(first, drive);
    fs::create_directories(second / "top/dir");
    std::ofstream(second / "top/dir/plain.txt") << "second";
    EXPECT_EQ(Opened("C:\\top\\dir\\plain.txt"), "plain");
    EXPECT_EQ(Opened("C:\\top\\dir\\plain.txt"), "plain");
    EXPECT_NE(m->Resolve("C:\\top\\dir\\plain.txt").folder, nullptr);
    fs::remove(drive);
    fs::create_directory_symlink(second, drive);
    EXPECT_EQ(Opened("C:\\top\\dir\\plain.txt"), "second");
}

} // namespace
} // namespace platform
