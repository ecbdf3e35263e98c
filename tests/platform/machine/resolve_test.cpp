/*
 * Checks how a built machine turns a Windows path into an entry on disk, and what error it reports
 * when it cannot. One machine serves every parameterized case: exact spelling, case-insensitive
 * matches, separator and "." / ".." cleanup, 8.3 short names, missing files and folders, bad
 * drives, invalid characters and over-long paths. Two further tests check that ".." cannot reach
 * the host outside the drive folder, and which spelling wins when the host holds two names that
 * differ only in case.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/win_errors.h"
#include "platform/machine/builder.h"

namespace platform {
namespace {

// One path and what Resolve must give for it. `expected` is compared only when the path is valid
// (`error` is 0): as the on-disk spelling if `exists`, otherwise as the decimal text of
// MissingError().
struct ResolveCase {
    const char* path;
    win::DWORD error;     // of the path itself (0: it names a place on the machine)
    bool exists;
    const char* expected; // the path as on disk, or the error of a missing entry
};

class ResolveTest : public ::testing::TestWithParam<ResolveCase> {
  protected:
    // Built once for the whole suite and shared by every case, so no case may change it. "Program
    // Data" and "Program Files" share a short-name base, and drive E is a CD drive with no media
    // in it.
    static void SetUpTestSuite() {
        machine_ = new BuiltMachine(MachineBuilder()
                                        .File("C:\\Program Files\\Common Files\\x.exe", "x")
                                        .File("C:\\Program Data\\y.txt", "y")
                                        .NoMedia('E', DriveType::Cdrom)
                                        .Build());
    }
    static void TearDownTestSuite() { delete machine_; }
    static BuiltMachine* machine_;
};
// Owned by the suite: set in SetUpTestSuite and deleted in TearDownTestSuite.
BuiltMachine* ResolveTest::machine_ = nullptr;

TEST_P(ResolveTest, MatchesExactlyThenWithoutCaseThenByShortName) {
    const ResolveCase& c = GetParam();
    // The error of the path itself and whether it exists are checked for every case; the other two
    // checks depend on them.
    const ResolvedPath r = (*machine_)->Resolve(c.path);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.exists, c.exists);
    if (c.exists) {
        EXPECT_EQ(r.win, c.expected);
    }
    // A valid path that is missing reports, as a number, whether the entry or one of its folders
    // is missing. Its decimal text is compared with kFileNotFound or kPathNotFound.
    if (!c.error && !c.exists) {
        EXPECT_EQ(std::to_string(r.MissingError()), c.expected);
    }
}

// ResolveCase holds only const char* pointers, so the expected texts live in namespace-scope
// strings that outlive the cases pointing into them.
const std::string kFile = "C:\\Program Files\\Common Files\\x.exe";
const std::string kFileNotFound = std::to_string(win::ERROR_FILE_NOT_FOUND);
const std::string kPathNotFound = std::to_string(win::ERROR_PATH_NOT_FOUND);
// "C:\" plus 300 letters is 303 characters long. The case below expects ERROR_FILENAME_EXCED_RANGE
// for it.
const std::string kLong = "C:\\" + std::string(300, 'a');

INSTANTIATE_TEST_SUITE_P(
    Paths, ResolveTest,
    ::testing::Values(
        ResolveCase{"C:\\Program Files\\Common Files\\x.exe", 0, true, kFile.c_str()},
        ResolveCase{"c:\\PROGRAM FILES\\common files\\X.EXE", 0, true, kFile.c_str()},
        ResolveCase{"c:/Program Files//Common Files/./x.exe", 0, true, kFile.c_str()},
        // ".." never climbs above the drive root.
        ResolveCase{"C:\\..\\..\\Program Files\\..\\Program Files\\Common Files\\x.exe", 0, true, kFile.c_str()},
        // "Program Data" comes first in listing order, so it is PROGRA~1.
        ResolveCase{"C:\\PROGRA~2\\COMMON~1\\x.exe", 0, true, kFile.c_str()},
        ResolveCase{"C:\\progra~1\\Y.TXT", 0, true, "C:\\Program Data\\y.txt"},
        ResolveCase{"C:\\", 0, true, "C:\\"},
        ResolveCase{"C:\\Program Files\\missing.exe", 0, false, kFileNotFound.c_str()},
        ResolveCase{"C:\\missing\\x.exe", 0, false, kPathNotFound.c_str()},
        ResolveCase{"C:\\Program Files\\Common Files\\x.exe\\y", 0, false, kPathNotFound.c_str()},
        ResolveCase{"D:\\x.exe", win::ERROR_PATH_NOT_FOUND, false, ""},
        ResolveCase{"E:\\x.exe", win::ERROR_NOT_READY, false, ""},
        ResolveCase{"C:\\a<b.exe", win::ERROR_INVALID_NAME, false, ""},
        ResolveCase{"x.exe", win::ERROR_PATH_NOT_FOUND, false, ""},
        ResolveCase{"C:", win::ERROR_PATH_NOT_FOUND, false, ""},
        ResolveCase{kLong.c_str(), win::ERROR_FILENAME_EXCED_RANGE, false, ""}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// ".." at the root is absorbed, so "C:\..\..\..\etc\passwd" maps to <drive folder>/etc/passwd
// inside the drive's host folder.
TEST(ResolvePathTest, NeverLeavesTheDriveFolder) {
    const BuiltMachine built = MachineBuilder().Build();
    const ResolvedPath r = built->Resolve("C:\\..\\..\\..\\etc\\passwd");
    const std::filesystem::path drive = built->FindDrive('C')->hostFolder;
    EXPECT_EQ(r.host, drive / "etc" / "passwd");
}

// Builds a drive holding both "a.txt" and "A.TXT", which only a case-sensitive host can hold.
TEST(ResolvePathTest, PrefersTheNameAsWrittenOverOtherCases) {
    const BuiltMachine built = MachineBuilder().File("C:\\a.txt", "lower").Build();
    // The host allows both spellings side by side; Windows never would.
    std::filesystem::copy_file(built.Host("C:\\a.txt"), built->FindDrive('C')->hostFolder / "A.TXT");
    // An exact match wins over a case-insensitive one, so each spelling resolves to itself.
    EXPECT_EQ(built->Resolve("C:\\a.txt").win, "C:\\a.txt");
    EXPECT_EQ(built->Resolve("C:\\A.TXT").win, "C:\\A.TXT");
    // Neither spelling as written: the first in listing order (by bytes among equals).
    EXPECT_EQ(built->Resolve("C:\\A.txt").win, "C:\\A.TXT");
}

} // namespace
} // namespace platform
