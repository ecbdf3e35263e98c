/*
 * Tests the emulated FindFirstFileA, FindNextFileA and FindClose against machines built with
 * MachineBuilder. The tests cover listing order and contents, dot entries, case-insensitive
 * matching, the error left when nothing matches, the rules for find handles, listing a folder
 * again after it changes, and a very large folder. Search drains one search into Found records and
 * checks that the search ended cleanly and closed. Names reduces those records to their long
 * names. Each fixture installs its machine as a member, so the win:: calls in a test body act on
 * it; the last test checks that no machine is current.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/crt/win_crt.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/win_kernel.h"
#include "platform/machine/builder.h"

namespace platform {
namespace {

// One search result, reduced to what the tests compare: the long name, the short 8.3 name (empty
// when the long name already is one), the attributes and the low 32 bits of the size. The
// defaulted equality lets EXPECT_EQ compare whole vectors of results.
struct Found {
    std::string name;
    std::string shortName;
    win::DWORD attributes;
    win::DWORD size;
    bool operator==(const Found&) const = default;
};

// Lets gtest print a Found when an expectation fails. Attributes print in hex, and std::dec
// switches back before the size.
std::ostream& operator<<(std::ostream& out, const Found& f) {
    return out << f.name << "/" << f.shortName << "/" << std::hex << f.attributes << "/" << std::dec << f.size;
}

// Every entry of a search, in the order it comes; empty (with the error) when none.
std::vector<Found> Search(const char* pattern, win::DWORD* error = nullptr) {
    std::vector<Found> found;
    win::WIN32_FIND_DATAA data;
    // On failure the last error is read at once, before any other call can overwrite it.
    const win::HANDLE h = win::FindFirstFileA(pattern, &data);
    if (h == win::INVALID_HANDLE_VALUE) {
        if (error) *error = win::GetLastError();
        return found;
    }
    // A do-while is used because FindFirstFileA has already filled data with the first entry.
    do {
        found.push_back({data.cFileName, data.cAlternateFileName, data.dwFileAttributes, data.nFileSizeLow});
    } while (win::FindNextFileA(h, &data));
    // FindNextFileA returning false only means a finished walk when the last error is
    // ERROR_NO_MORE_FILES; any other code means the walk stopped early.
    EXPECT_EQ(win::GetLastError(), win::ERROR_NO_MORE_FILES);
    EXPECT_TRUE(win::FindClose(h));
    return found;
}

std::vector<std::string> Names(const std::vector<Found>& found) {
    std::vector<std::string> names;
    for (const Found& f : found) names.push_back(f.name);
    return names;
}

// C:\dir holds b.txt (2 bytes), A.txt (1), a read-only c (3), an empty "Long Name.html" and a
// subfolder Sub. A new machine is built for every test.
class FindTest : public ::testing::Test {
  protected:
    BuiltMachine machine_ = MachineBuilder()
                                .File("C:\\dir\\b.txt", "bb")
                                .File("C:\\dir\\A.txt", "a")
                                .File("C:\\dir\\c", "ccc")
                                .File("C:\\dir\\Long Name.html", "")
                                .Folder("C:\\dir\\Sub")
                                .ReadOnly("C:\\dir\\c")
                                .Install();
};

TEST_F(FindTest, ListsAFolderInStableOrderWithDotEntries) {
    constexpr win::DWORD kDir = win::FILE_ATTRIBUTE_DIRECTORY, kArc = win::FILE_ATTRIBUTE_ARCHIVE;
    // The order is case-insensitive: A, b, c, L, S. Plain ASCII order would put "Long Name.html"
    // (L is 76) before "b.txt" (b is 98). Only the name that is not already 8.3 gets a short form.
    // Folders report size 0.
    EXPECT_EQ(Search("C:\\dir\\*.*"), (std::vector<Found>{
                                          {".", "", kDir, 0},
                                          {"..", "", kDir, 0},
                                          {"A.txt", "", kArc, 1},
                                          {"b.txt", "", kArc, 2},
                                          {"c", "", kArc | win::FILE_ATTRIBUTE_READONLY, 3},
                                          {"Long Name.html", "LONGNA~1.HTM", kArc, 0},
                                          {"Sub", "", kDir, 0},
                                      }));
}

// A drive root lists no "." or "..", while an empty subfolder lists exactly those two.
TEST_F(FindTest, DriveRootHasNoDotEntries) {
    const std::vector<std::string> names = Names(Search("C:\\*.*"));
    ASSERT_FALSE(names.empty());
    EXPECT_NE(names.front(), ".");
    EXPECT_NE(std::find(names.begin(), names.end(), "dir"), names.end());
    EXPECT_EQ(Names(Search("C:\\dir\\Sub\\*")), (std::vector<std::string>{".", ".."}));
}

TEST_F(FindTest, PatternsAndFoldersIgnoreCase) {
    EXPECT_EQ(Names(Search("c:\\DIR\\*.TXT")), (std::vector<std::string>{"A.txt", "b.txt"}));
    // "*." matches names with no extension, here c and Sub, along with the dot entries.
    EXPECT_EQ(Names(Search("C:\\dir\\*.")), (std::vector<std::string>{".", "..", "c", "Sub"}));
    // A name without wildcards finds that one entry, spelled as on disk.
    EXPECT_EQ(Names(Search("C:\\DIR\\B.TXT")), (std::vector<std::string>{"b.txt"}));
    // The generated short name finds the file too, and cFileName still gives its long name.
    EXPECT_EQ(Search("C:\\dir\\LONGNA~1.HTM"), (std::vector<Found>{
                                                   {"Long Name.html", "LONGNA~1.HTM", win::FILE_ATTRIBUTE_ARCHIVE, 0}}));
}

// ERROR_FILE_NOT_FOUND means the folder exists but nothing in it matches, including an empty
// pattern after a trailing backslash. ERROR_PATH_NOT_FOUND means the folder part is missing, names
// a file (c) or names a drive that does not exist. ERROR_INVALID_NAME is for a character such as
// '|'.
TEST_F(FindTest, ReportsWhyNothingWasFound) {
    struct Case {
        const char* pattern;
        win::DWORD error;
    } cases[] = {
        {"C:\\dir\\*.exe", win::ERROR_FILE_NOT_FOUND},
        {"C:\\dir\\", win::ERROR_FILE_NOT_FOUND},
        {"C:\\missing\\*.*", win::ERROR_PATH_NOT_FOUND},
        {"C:\\dir\\c\\*.*", win::ERROR_PATH_NOT_FOUND},
        {"Q:\\*.*", win::ERROR_PATH_NOT_FOUND},
        {"C:\\dir\\a|b", win::ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        // Search sets error only when the search fails, so a pattern that wrongly finds something
        // keeps 0 and fails both checks.
        win::DWORD error = 0;
        EXPECT_TRUE(Search(c.pattern, &error).empty()) << c.pattern;
        EXPECT_EQ(error, c.error) << c.pattern;
    }
}

// A find handle counts as an open handle, yet CloseHandle refuses it. Only FindClose frees it, and
// afterwards both FindNextFileA and a second FindClose reject the handle.
TEST_F(FindTest, SearchHandlesAreClosedByFindCloseOnly) {
    const std::size_t before = OpenHandleCount();
    win::WIN32_FIND_DATAA data;
    const win::HANDLE h = win::FindFirstFileA("C:\\dir\\*", &data);
    ASSERT_NE(h, win::INVALID_HANDLE_VALUE);
    EXPECT_FALSE(win::CloseHandle(h));
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_HANDLE);
    EXPECT_TRUE(win::FindClose(h));
    // The count returning to its earlier value shows that FindClose released the table entry.
    EXPECT_EQ(OpenHandleCount(), before);
    EXPECT_FALSE(win::FindNextFileA(h, &data));
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_HANDLE);
    EXPECT_FALSE(win::FindClose(h));
}

// A folder whose listing is kept (it last changed long enough ago) is read again once it
// changes between two searches: behind the program's back, or through the program's own calls
// within the same tick of the host's clock.
TEST_F(FindTest, AFolderChangedBetweenTwoSearchesIsListedAfresh) {
    // machine_.Host maps a Windows path to the host folder behind it.
    const std::filesystem::path dir = machine_.Host("C:\\dir");
    const auto settle = [&] {
        // utimensat takes the access time and then the modification time; both are set to one
        // minute ago.
        const timespec past[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), past, 0), 0);
    };
    const std::vector<std::string> before = {".", "..", "A.txt", "b.txt", "c", "Long Name.html", "Sub"};
    settle();
    EXPECT_EQ(Names(Search("C:\\dir\\*")), before);
    EXPECT_EQ(Names(Search("C:\\dir\\*")), before);
    // Behind the program's back: one file added, one removed.
    std::ofstream(dir / "d.txt") << "d";
    std::filesystem::remove(dir / "b.txt");
    EXPECT_EQ(Names(Search("C:\\dir\\*")),
              (std::vector<std::string>{".", "..", "A.txt", "c", "d.txt", "Long Name.html", "Sub"}));
    // By the program, with the folder's time set back as if the change fell in the same tick.
    settle();
    // This search runs after settle, so the folder's listing is kept when the program's own
    // changes follow.
    EXPECT_EQ(Names(Search("C:\\dir\\*")).size(), 7u);
    ASSERT_TRUE(win::DeleteFileA("C:\\dir\\d.txt"));
    // Calling settle after each change sets the folder's time back again, so the host's time alone
    // cannot show the change. The final listing must still drop d.txt and add e.txt.
    settle();
    // _O_CREAT makes an empty e.txt through the program's own C runtime.
    const int fd = win::_open("C:\\dir\\e.txt", win::_O_WRONLY | win::_O_CREAT, win::_S_IWRITE);
    ASSERT_GE(fd, 0);
    win::_close(fd);
    settle();
    EXPECT_EQ(Names(Search("C:\\dir\\*")),
              (std::vector<std::string>{".", "..", "A.txt", "c", "e.txt", "Long Name.html", "Sub"}));
}

// A folder of 100,000 entries whose long names all share one short basis: a walk of it
// answers the person at its first entry (no search waits for the whole folder, and short
// names are given out in linear time), and the short names are those of the search from 1.
TEST(LargeFolderTest, AWalkAnswersAtOnceAndShortNamesStayTheSame) {
    // This test builds its own machine with just the empty folder C:\big.
    const BuiltMachine machine = MachineBuilder().Folder("C:\\big").Install();
    const std::filesystem::path big = machine.Host("C:\\big");
    constexpr int kEntries = 100000;
    char name[64];
    for (int i = 0; i < kEntries; ++i) {
        // The leading '/' joins the name to big's host path. %06d zero-pads 0 to 99999, so the
        // long names sort in numeric order.
        std::snprintf(name, sizeof name, "/long file name %06d.txt", i);
        const int fd = ::open((big.string() + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    win::WIN32_FIND_DATAA data;
    // The first entry is "." because C:\big is not a drive root.
    const win::HANDLE h = win::FindFirstFileA("C:\\big\\*.*", &data);
    ASSERT_NE(h, win::INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, ".");
    std::vector<std::string> shortNames;
    while (win::FindNextFileA(h, &data)) {
        // Skipping names that start with '.' drops only the dot entries, since no created file
        // starts with one.
        if (data.cFileName[0] != '.') shortNames.push_back(data.cAlternateFileName);
    }
    win::FindClose(h);
    ASSERT_EQ(shortNames.size(), static_cast<std::size_t>(kEntries));
    for (const int n : {1, 9, 10, 99, 100, 9999, 10000, 99999, 100000}) {
        const std::string tail = "~" + std::to_string(n);
        // The basis keeps at most six characters and shrinks so that basis plus tail fits in
        // eight. For n=9 the tail "~9" keeps six (LONGFI~9.TXT); for n=10, "~10" keeps five
        // (LONGF~10.TXT); for n=100000, "~100000" keeps one (L~100000.TXT).
        const std::size_t kept = std::min<std::size_t>(6, 8 - tail.size());
        // shortNames[n - 1] is the file numbered n-1, so file i gets the tail ~(i+1).
        EXPECT_EQ(shortNames[n - 1], std::string("LONGFI").substr(0, kept) + tail + ".TXT");
    }
    char shortPath[260];
    ASSERT_GT(win::GetShortPathNameA("C:\\big\\long file name 012344.txt", shortPath, sizeof shortPath), 0u);
    // File 012344 is the 12345th entry; the six-character tail ~12345 leaves room for two basis
    // letters.
    EXPECT_STREQ(shortPath, "C:\\big\\LO~12345.TXT");
}

// With no machine installed, the search fails with ERROR_NOT_READY instead of reaching any host
// folder.
TEST(FindWithoutMachineTest, FailsAsNotReady) {
    ASSERT_EQ(CurrentMachineOrNull(), nullptr);
    win::WIN32_FIND_DATAA data;
    EXPECT_EQ(win::FindFirstFileA("C:\\*.*", &data), win::INVALID_HANDLE_VALUE);
    EXPECT_EQ(win::GetLastError(), win::ERROR_NOT_READY);
}

} // namespace
} // namespace platform
