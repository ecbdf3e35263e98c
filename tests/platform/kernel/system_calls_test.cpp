/*
 * Tests the emulated version, directory, environment, short-path and drive-type calls, each
 * against a machine installed for that test. Version answers follow the machine's Family.
 * GetSystemDirectoryA and GetShortPathNameA return the length without the zero when the text fits,
 * and the size with it when it does not. ExpandEnvironmentStringsA counts the zero in both cases.
 * Where the text does not fit, the checked buffers are left as they were.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/win_kernel.h"
#include "platform/machine/builder.h"

namespace platform {
namespace {

struct VersionCase {
    Family family;
    win::DWORD platformId;
    win::DWORD major;
    win::DWORD minor;
};

class VersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionTest, ReportsTheFamily) {
    const VersionCase& c = GetParam();
    const BuiltMachine m = MachineBuilder().Family(c.family).Install();
    win::OSVERSIONINFOA info;
    std::memset(&info, 0, sizeof info);
    // 148 is the size of the plain OSVERSIONINFOA: five DWORDs (20 bytes) plus the 128-character
    // service-pack text.
    info.dwOSVersionInfoSize = 148;
    ASSERT_TRUE(win::GetVersionExA(&info));
    EXPECT_EQ(info.dwPlatformId, c.platformId);
    EXPECT_EQ(info.dwMajorVersion, c.major);
    EXPECT_EQ(info.dwMinorVersion, c.minor);
    // The service-pack text must end within its 128 characters.
    EXPECT_LT(std::strlen(info.szCSDVersion), 128u);
}

// Each case is named by its family, so a failure names the family directly.
INSTANTIATE_TEST_SUITE_P(Families, VersionTest,
                         ::testing::Values(VersionCase{Family::Win9x, win::VER_PLATFORM_WIN32_WINDOWS, 4, 10},
                                           VersionCase{Family::Nt4, win::VER_PLATFORM_WIN32_NT, 4, 0},
                                           VersionCase{Family::Nt5, win::VER_PLATFORM_WIN32_NT, 5, 1},
                                           VersionCase{Family::Nt6, win::VER_PLATFORM_WIN32_NT, 6, 1},
                                           VersionCase{Family::Other, win::VER_PLATFORM_WIN32s, 3, 10}),
                         [](const auto& info) { return std::string(FamilyName(info.param.family)); });

TEST(VersionQueryTest, FailsWhereWindowsFails) {
    win::OSVERSIONINFOEXA ex{};
    {
        const BuiltMachine m = MachineBuilder().Family(Family::Undetermined).Install();
        ex.dwOSVersionInfoSize = 148;
        // The extended structure is passed as the plain one; its size field tells the call which
        // layout it has.
        EXPECT_FALSE(win::GetVersionExA(reinterpret_cast<win::OSVERSIONINFOA*>(&ex)));
    }
    const BuiltMachine m = MachineBuilder().Family(Family::Nt5).Version({2, 5, 0, 2195, "Service Pack 4"}).Install();
    // 100 matches neither structure size, so the call fails with ERROR_INSUFFICIENT_BUFFER.
    ex.dwOSVersionInfoSize = 100;
    EXPECT_FALSE(win::GetVersionExA(reinterpret_cast<win::OSVERSIONINFOA*>(&ex)));
    EXPECT_EQ(win::GetLastError(), win::ERROR_INSUFFICIENT_BUFFER);
    ex.dwOSVersionInfoSize = sizeof ex;
    ASSERT_TRUE(win::GetVersionExA(reinterpret_cast<win::OSVERSIONINFOA*>(&ex)));
    // With the full size, the extended fields are filled from the machine's Version: minor 0,
    // build 2195, the text "Service Pack 4" and wServicePackMajor 4.
    EXPECT_EQ(ex.dwMinorVersion, 0u);
    EXPECT_EQ(ex.dwBuildNumber, 2195u);
    EXPECT_STREQ(ex.szCSDVersion, "Service Pack 4");
    EXPECT_EQ(ex.wServicePackMajor, 4);
}

TEST(DirectoriesTest, CopyOutOrSayHowMuchRoomIsNeeded) {
    const BuiltMachine m = MachineBuilder().Family(Family::Nt4).Install();
    char buffer[64];
    // Nt4 machines use C:\WINNT; its 8 characters are returned without the zero.
    EXPECT_EQ(win::GetWindowsDirectoryA(buffer, sizeof buffer), 8u);
    EXPECT_STREQ(buffer, "C:\\WINNT");
    EXPECT_EQ(win::GetSystemDirectoryA(buffer, sizeof buffer), 17u);
    EXPECT_STREQ(buffer, "C:\\WINNT\\system32");
    // The temp path ends in a backslash and is 8 characters long.
    EXPECT_EQ(win::GetTempPathA(sizeof buffer, buffer), 8u);
    EXPECT_STREQ(buffer, "C:\\TEMP\\");
    std::strcpy(buffer, "untouched");
    // The system path is 17 characters, so a 17-byte buffer needs 18 and is left untouched.
    EXPECT_EQ(win::GetSystemDirectoryA(buffer, 17), 18u); // no room for the zero
    EXPECT_STREQ(buffer, "untouched");
}

// Names match case-insensitively, and unknown names keep their percent signs.
TEST(EnvironmentTest, ExpandsKnownNamesOnly) {
    const BuiltMachine m = MachineBuilder().Env("Greeting", "hi").Install();
    struct Case {
        const char* source;
        const char* expanded;
    } cases[] = {
        {"%SystemRoot%\\system32\\x.exe", "C:\\WINDOWS\\system32\\x.exe"},
        {"%SYSTEMROOT%", "C:\\WINDOWS"},
        {"%greeting%, %nobody%!", "hi, %nobody%!"},
        {"100% %greeting%", "100% %greeting%"}, // the first % opens a name up to the next %
        {"50%", "50%"},
        {"%%", "%%"},
    };
    for (const Case& c : cases) {
        char out[128];
        const win::DWORD needed = win::ExpandEnvironmentStringsA(c.source, out, sizeof out);
        EXPECT_STREQ(out, c.expanded) << c.source;
        EXPECT_EQ(needed, std::strlen(c.expanded) + 1) << c.source;
    }
    // "hi!!" needs 5 bytes with the zero, so the 4-byte buffer keeps "abc".
    char small[4] = "abc";
    EXPECT_EQ(win::ExpandEnvironmentStringsA("%greeting%!!", small, sizeof small), 5u);
    EXPECT_STREQ(small, "abc");
}

TEST(ShortPathTest, GivesTheEightDotThreeForm) {
    const BuiltMachine m = MachineBuilder().File("C:\\Program Files\\Common Files\\Trojan Dropper.exe", "MZ").Install();
    char out[260];
    const char* path = "C:\\Program Files\\Common Files\\Trojan Dropper.exe";
    // The short path is 33 characters: each long component becomes a six-letter basis with ~1,
    // plus the extension.
    EXPECT_EQ(win::GetShortPathNameA(path, out, sizeof out), 33u);
    EXPECT_STREQ(out, "C:\\PROGRA~1\\COMMON~1\\TROJAN~1.EXE");
    // Components that are short names already stay as written, case and all.
    EXPECT_GT(win::GetShortPathNameA("c:\\windows\\system32", out, sizeof out), 0u);
    EXPECT_STREQ(out, "c:\\windows\\system32");
    // The same buffer may serve both ways; a short buffer gets the size needed.
    std::strcpy(out, path);
    // Input and output may be the same buffer.
    EXPECT_EQ(win::GetShortPathNameA(out, out, sizeof out), 33u);
    EXPECT_STREQ(out, "C:\\PROGRA~1\\COMMON~1\\TROJAN~1.EXE");
    // A 10-byte buffer is too small, so the call returns 34, the 33 characters plus the zero.
    EXPECT_EQ(win::GetShortPathNameA(path, out, 10), 34u);
    // A path whose last component does not exist returns 0 with ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(win::GetShortPathNameA("C:\\Program Files\\none.exe", out, sizeof out), 0u);
    EXPECT_EQ(win::GetLastError(), win::ERROR_FILE_NOT_FOUND);
}

TEST(DriveTypeTest, ComesFromTheMachine) {
    // A is a removable drive with no media. D, N and R are added with their types, and C is the
    // machine's own fixed drive.
    const BuiltMachine m = MachineBuilder()
                               .NoMedia('A', DriveType::Removable)
                               .Drive('D', DriveType::Cdrom)
                               .Drive('N', DriveType::Remote)
                               .Drive('R', DriveType::Ramdisk)
                               .Install();
    struct Case {
        const char* root;
        win::UINT type;
    } cases[] = {
        {"C:\\", win::DRIVE_FIXED},     {"c:", win::DRIVE_FIXED},     {nullptr, win::DRIVE_FIXED},
        {"A:\\", win::DRIVE_REMOVABLE}, {"D:\\", win::DRIVE_CDROM},   {"N:\\", win::DRIVE_REMOTE},
        {"R:\\", win::DRIVE_RAMDISK},   {"Z:\\", win::DRIVE_NO_ROOT_DIR}, {"C:\\WINDOWS", win::DRIVE_NO_ROOT_DIR},
    };
    // A null root and "c:" without a backslash both answer as C:. Z is not on the machine, and
    // C:\WINDOWS is not a root, so both give DRIVE_NO_ROOT_DIR.
    for (const Case& c : cases) EXPECT_EQ(win::GetDriveTypeA(c.root), c.type) << (c.root ? c.root : "null");
}

} // namespace
} // namespace platform
