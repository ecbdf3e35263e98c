// Symbolic links in a drive's folder: one whose target stays inside the drive stands for
// that target, one that leaves it (or dangles, or loops) is not there at all, and nothing
// the Windows calls do through a drive ever reaches a host file outside it.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/crt/win_crt.h"
#include "platform/kernel/win_errors.h"
#include "platform/kernel/win_kernel.h"
#include "platform/machine/builder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Reads the host file's bytes directly, bypassing the emulated calls, so content checks do not
// depend on the code under test.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns true when any entry of the search matches name exactly, case included. A failed search
// returns false without looking at the error.
bool Listed(const char* pattern, const std::string& name) {
    win::WIN32_FIND_DATAA data;
    const win::HANDLE h = win::FindFirstFileA(pattern, &data);
    if (h == win::INVALID_HANDLE_VALUE) return false;
    bool found = false;
    do {
        // Once set, found stays true; the loop still drains the search to its end before
        // FindClose.
        found = found || name == data.cFileName;
    } while (win::FindNextFileA(h, &data));
    win::FindClose(h);
    return found;
}

// A machine with a host folder beside its drive that holds a file no call may touch.
class LinksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // drive_ is the host folder behind C:. outside_ is made under the machine's folder and
        // holds v.exe with the text "outside", which the later checks expect to find unchanged.
        drive_ = machine_->FindDrive('C')->hostFolder;
        outside_ = machine_.folder() / "outside";
        fs::create_directories(outside_);
        std::ofstream(outside_ / "v.exe") << "outside";
    }
    // This makes a real host symlink inside the drive. A relative target resolves from the folder
    // that holds the link.
    void Link(const std::string& inDrive, const fs::path& target) {
        fs::create_symlink(target, drive_ / inDrive);
    }
    // mod.dll carries a Read lock and held.dll an Exclusive one, for the lock tests that reach
    // them under other names.
    BuiltMachine machine_ = MachineBuilder()
                                .File("C:\\data\\t.exe", "inside")
                                .File("C:\\WINDOWS\\system32\\mod.dll", "module")
                                .Lock("C:\\WINDOWS\\system32\\mod.dll", LockKind::Read)
                                .File("C:\\WINDOWS\\system32\\held.dll", "held")
                                .Lock("C:\\WINDOWS\\system32\\held.dll", LockKind::Exclusive)
                                .Install();
    fs::path drive_;
    fs::path outside_;
};

// One table row: where the link goes, what it points at, and what GetFileAttributesA and a listing
// of its folder must report.
struct LinkCase {
    const char* name;   // below C:\ (host separators)
    const char* target; // "$OUT" and "$DRIVE" stand for the outside folder and the drive's
    win::DWORD attributes;
    bool listed; // in the listing of its folder
};

class LinkTableTest : public LinksTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkTableTest, InsideStandsForItsTargetOutsideIsNotThere) {
    const LinkCase& c = GetParam();
    std::string target = c.target;
    // The marker's length is cut off and the rest is kept, so "$OUT/v.exe" becomes outside_
    // followed by "/v.exe".
    if (target.starts_with("$OUT")) target = outside_.string() + target.substr(4);
    if (target.starts_with("$DRIVE")) target = drive_.string() + target.substr(6);
    Link(c.name, target);
    std::string win = std::string("C:\\") + c.name;
    std::replace(win.begin(), win.end(), '/', '\\');
    EXPECT_EQ(win::GetFileAttributesA(win.c_str()), c.attributes);
    const std::string folder = win.substr(0, win.rfind('\\') + 1) + "*";
    EXPECT_EQ(Listed(folder.c_str(), win.substr(win.rfind('\\') + 1)), c.listed);
}

constexpr win::DWORD kNone = win::INVALID_FILE_ATTRIBUTES;
constexpr win::DWORD kFolder = win::FILE_ATTRIBUTE_DIRECTORY;
// Files report the archive attribute, as in the find tests.
constexpr win::DWORD kFile = win::FILE_ATTRIBUTE_ARCHIVE;

// Rows are named by index because names such as "data/up" contain '/', which gtest does not allow
// in test names. "data/up" resolves from data up to WINDOWS and so stays inside. "WINDOWS/loopup"
// and "outRelative" climb above the drive, and "/" is the host root.
INSTANTIATE_TEST_SUITE_P(
    Links, LinkTableTest,
    ::testing::Values(LinkCase{"file", "data/t.exe", kFile, true},
                      LinkCase{"data/up", "../WINDOWS/system32/mod.dll", kFile, true},
                      // A folder is listed under its own name only, so a walk meets it once.
                      LinkCase{"folder", "data", kFolder, false},
                      LinkCase{"absolute", "$DRIVE/data", kFolder, false},
                      LinkCase{"loopself", ".", kFolder, false},
                      LinkCase{"outFolder", "$OUT", kNone, false},
                      LinkCase{"outFile", "$OUT/v.exe", kNone, false},
                      LinkCase{"outRelative", "../../outside", kNone, false},
                      LinkCase{"WINDOWS/loopup", "../..", kNone, false},
                      LinkCase{"outThroughRoot", "/", kNone, false},
                      LinkCase{"dangling", "nothing", kNone, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Two links that point at each other resolve to nothing, whether named alone or as the folder of a
// longer path.
TEST_F(LinksTest, ALinkLoopIsNotThere) {
    Link("a", "b");
    Link("b", "a");
    EXPECT_EQ(win::GetFileAttributesA("C:\\a"), kNone);
    EXPECT_EQ(win::GetFileAttributesA("C:\\a\\x"), kNone);
}

// Every deleting, opening, creating or copying call through a link to outside_ fails, and the host
// folder is left exactly as SetUp made it.
TEST_F(LinksTest, NothingOutsideIsReadChangedOrDeleted) {
    Link("Shared", outside_);
    Link("outFile", outside_ / "v.exe");
    EXPECT_FALSE(win::DeleteFileA("C:\\Shared\\v.exe"));
    // A path through a link that leaves the drive fails as a missing folder, since the link counts
    // as not there.
    EXPECT_EQ(win::GetLastError(), win::ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(win::DeleteFileA("C:\\outFile"));
    EXPECT_EQ(win::_open("C:\\Shared\\v.exe", win::_O_RDONLY), -1);
    EXPECT_EQ(win::_open("C:\\outFile", win::_O_RDONLY), -1);
    // Creating over the link's name does not write through it.
    EXPECT_EQ(
        win::_open("C:\\outFile", win::_O_WRONLY | win::_O_CREAT | win::_O_TRUNC, win::_S_IWRITE),
        -1);
    EXPECT_FALSE(win::CopyFileA("C:\\data\\t.exe", "C:\\outFile", win::FALSE));
    EXPECT_FALSE(win::CreateDirectoryA("C:\\Shared\\new", nullptr));
    // The machine's own MakeFolders refuses the same path, not only the win:: calls.
    EXPECT_FALSE(machine_->MakeFolders("C:\\Shared\\made").ok());
    EXPECT_EQ(Slurp(outside_ / "v.exe"), "outside");
    // outside_ still holds v.exe alone, so nothing was created there.
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(outside_), {}),
              std::vector<fs::path>{outside_ / "v.exe"});
}

// A lock belongs to the file, not to the name used. The paths reach mod.dll through loopself,
// through sys, through both, and in another case.
TEST_F(LinksTest, ALockedFileStaysLockedUnderEveryNameOfIt) {
    Link("loopself", ".");
    Link("sys", "WINDOWS/system32");
    Link("alias.dll", "WINDOWS/system32/held.dll");
    for (const char* path : {"C:\\loopself\\WINDOWS\\system32\\mod.dll", "C:\\sys\\mod.dll",
                             "C:\\loopself\\loopself\\sys\\MOD.DLL"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(win::DeleteFileA(path));
        // Deleting a locked file is refused with ERROR_ACCESS_DENIED, and opening it read-write is
        // refused with ERROR_SHARING_VIOLATION.
        EXPECT_EQ(win::GetLastError(), win::ERROR_ACCESS_DENIED);
        EXPECT_EQ(win::_open(path, win::_O_RDWR), -1);
        EXPECT_EQ(win::GetLastError(), win::ERROR_SHARING_VIOLATION);
    }
    // The Exclusive lock on held.dll refuses even a read-only open through the alias.
    EXPECT_EQ(win::_open("C:\\alias.dll", win::_O_RDONLY), -1);
    EXPECT_EQ(win::GetLastError(), win::ERROR_SHARING_VIOLATION);
    // Moving the linked folder that holds locked files fails, and both real files stay in place.
    EXPECT_FALSE(win::MoveFileA("C:\\sys", "C:\\moved"));
    EXPECT_TRUE(fs::exists(drive_ / "WINDOWS/system32/mod.dll"));
    EXPECT_TRUE(fs::exists(drive_ / "WINDOWS/system32/held.dll"));
}

// A file the program holds open blocks deletion under a linked name. Once closed, deleting through
// the link removes the real file.
TEST_F(LinksTest, AFileTheProgramHasOpenIsInUseUnderEveryNameOfIt) {
    Link("folder", "data");
    const int fd = win::_open("C:\\data\\t.exe", win::_O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(win::DeleteFileA("C:\\folder\\t.exe"));
    EXPECT_EQ(win::GetLastError(), win::ERROR_SHARING_VIOLATION);
    win::_close(fd);
    EXPECT_TRUE(win::DeleteFileA("C:\\folder\\t.exe"));
    EXPECT_FALSE(fs::exists(drive_ / "data/t.exe"));
}

TEST(DriveFolderLinkTest, ADriveWhoseOwnFolderIsALinkIsAllowed) {
    // The process id in the name keeps parallel test runs from sharing one folder.
    const fs::path base = fs::temp_directory_path() / ("drive-link-" + std::to_string(::getpid()));
    fs::create_directories(base / "partition");
    std::ofstream(base / "partition" / "x.txt") << "x";
    fs::create_symlink(base / "partition", base / "mounted");
    {
        BuiltMachine machine =
            MachineBuilder().Drive('D', DriveType::Fixed, base / "mounted").Install();
        EXPECT_EQ(win::GetFileAttributesA("D:\\x.txt"), kFile);
        EXPECT_TRUE(Listed("D:\\*", "x.txt"));
    }
    fs::remove_all(base);
}

} // namespace
} // namespace platform
