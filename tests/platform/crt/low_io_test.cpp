/*
 * Checks the emulated low-level file calls (_open, _read, _write, _lseek, _close, _filelength,
 * _access) against a machine that each test builds with MachineBuilder. Guest paths map to host
 * files, which are read back through m.Host. A failure is checked as a -1 result followed by
 * GetLastError, which must name the cause. The read-ahead cases open the same host file with a
 * plain POSIX descriptor. Every read, every seek and the final position of the guest descriptor
 * must match it step by step, also after the file is changed behind its back.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/crt/win_crt.h"
#include "platform/kernel/win_kernel.h"
#include "platform/machine/builder.h"
#include "platform/support/write_faults.h"
#include "tests/platform/machine/folder_snapshot.h"

namespace platform {
namespace {

using testing::ReadText;

// The flags the program creates wininit.ini with: write only, append, create, binary.
constexpr int kCreateAppendRaw = 0x8109;

// Two opens in a row with the append flags: the first creates the file, and the second finds the
// 10 bytes of "[rename]\r\n" already there. Each write lands at the end even though the test seeks
// to 0 first.
TEST(OpenTest, CreateAppendRawWritesBytesAsGiven) {
    const BuiltMachine m = MachineBuilder().Family(Family::Win9x).Install();
    // Ties the raw number to the named flags, so a change to any flag value stops the build
    // instead of testing other flags.
    static_assert((win::_O_WRONLY | win::_O_APPEND | win::_O_CREAT | win::_O_BINARY) == kCreateAppendRaw);
    for (const char* text : {"[rename]\r\n", "NUL=C:\\X.EXE\n"}) {
        const int fd = win::_open("C:\\WINDOWS\\wininit.ini", kCreateAppendRaw, 0x180);
        // The test requires every descriptor a file gets to be 3 or above.
        ASSERT_GE(fd, 3);
        EXPECT_EQ(win::_lseek(fd, 0, SEEK_SET), 0);
        const int length = static_cast<int>(std::string(text).size());
        EXPECT_EQ(win::_write(fd, text, length), length); // appended, whatever the position
        EXPECT_EQ(win::_close(fd), 0);
    }
    // Binary mode stores both lines as given: the first keeps its CR LF and the second its bare
    // LF, so the file holds 10 + 13 bytes.
    EXPECT_EQ(ReadText(m.Host("C:\\WINDOWS\\wininit.ini")), "[rename]\r\nNUL=C:\\X.EXE\n");
    // A file made through _open carries only the archive attribute here.
    EXPECT_EQ(win::GetFileAttributesA("C:\\WINDOWS\\wininit.ini"), win::FILE_ATTRIBUTE_ARCHIVE);
}

TEST(OpenTest, CreatedWithoutWritePermissionBecomesReadOnly) {
    const BuiltMachine m = MachineBuilder().Install();
    // The permission is _S_IREAD alone, yet the creating descriptor is still opened for writing.
    const int fd = win::_open("C:\\new.txt", win::_O_WRONLY | win::_O_CREAT | win::_O_BINARY, win::_S_IREAD);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(win::_write(fd, "x", 1), 1); // this descriptor may still write
    EXPECT_EQ(win::_close(fd), 0);
    // After the close the file has only the read-only attribute, and a new open for writing is
    // refused.
    EXPECT_EQ(win::GetFileAttributesA("C:\\new.txt"), win::FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(win::_open("C:\\new.txt", win::_O_WRONLY), -1);
}

// One row of the open rules; name becomes the test's suffix, so it must be unique and a valid
// gtest name.
struct OpenCase {
    const char* name;
    const char* path;
    int flags;
    win::DWORD error; // 0: opens
};

class OpenRulesTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenRulesTest, FollowTheMachine) {
    // Every row runs against a fresh machine with a plain file, a read-only file, a file held by
    // an exclusive lock and a file held by a read lock.
    const BuiltMachine m = MachineBuilder()
                               .File("C:\\plain.txt", "p")
                               .File("C:\\ro.txt", "r")
                               .ReadOnly("C:\\ro.txt")
                               .File("C:\\busy.exe", "b")
                               .Lock("C:\\busy.exe", LockKind::Exclusive)
                               .File("C:\\running.exe", "MZ")
                               .Lock("C:\\running.exe", LockKind::Read, 8)
                               .Install();
    const OpenCase& c = GetParam();
    const int fd = win::_open(c.path, c.flags, win::_S_IREAD | win::_S_IWRITE);
    // A row with a zero error must get a real descriptor that closes; any other row must get -1
    // and exactly that last error.
    if (c.error == 0) {
        EXPECT_GE(fd, 3);
        EXPECT_EQ(win::_close(fd), 0);
    } else {
        EXPECT_EQ(fd, -1);
        EXPECT_EQ(win::GetLastError(), c.error);
    }
}

constexpr int kRead = win::_O_RDONLY | win::_O_BINARY;
constexpr int kWrite = win::_O_WRONLY | win::_O_BINARY;

// The rows show these rules: lookup ignores case; a read-only file opens for reading but refuses
// writing, and also refuses _O_TRUNC even with read access; an exclusive lock refuses even
// readers, while a read lock lets readers in and refuses writers; a folder opened as a file gives
// access denied; a missing folder on the way gives path-not-found, not file-not-found; an access
// mode of 3, or text together with binary, is an invalid parameter.
INSTANTIATE_TEST_SUITE_P(
    Rules, OpenRulesTest,
    ::testing::Values(
        OpenCase{"ReadAnyCase", "c:\\PLAIN.TXT", kRead, 0},
        OpenCase{"ReadReadOnly", "C:\\ro.txt", kRead, 0},
        OpenCase{"WriteReadOnly", "C:\\ro.txt", kWrite, win::ERROR_ACCESS_DENIED},
        OpenCase{"TruncateReadOnly", "C:\\ro.txt", kRead | win::_O_TRUNC, win::ERROR_ACCESS_DENIED},
        OpenCase{"ReadHeldExclusively", "C:\\busy.exe", kRead, win::ERROR_SHARING_VIOLATION},
        OpenCase{"ReadRunningImage", "C:\\running.exe", kRead, 0},
        OpenCase{"WriteRunningImage", "C:\\running.exe", kWrite, win::ERROR_SHARING_VIOLATION},
        OpenCase{"Missing", "C:\\none.txt", kRead, win::ERROR_FILE_NOT_FOUND},
        OpenCase{"CreateInMissingFolder", "C:\\no\\new.txt", kWrite | win::_O_CREAT, win::ERROR_PATH_NOT_FOUND},
        OpenCase{"ExclusiveCreateOfExisting", "C:\\plain.txt", kWrite | win::_O_CREAT | win::_O_EXCL, win::ERROR_FILE_EXISTS},
        OpenCase{"Folder", "C:\\WINDOWS", kRead, win::ERROR_ACCESS_DENIED},
        OpenCase{"BadAccessMode", "C:\\plain.txt", 3, win::ERROR_INVALID_PARAMETER},
        OpenCase{"TextAndBinary", "C:\\plain.txt", win::_O_TEXT | win::_O_BINARY, win::ERROR_INVALID_PARAMETER}),
    [](const auto& info) { return std::string(info.param.name); });

// Offsets and lengths are those of a 32-bit long: the program's value is taken modulo
// 2^32 as a signed number, and no position beyond 2^31 - 1 can be reached or reported.
TEST(SeekTest, OffsetsAreThirtyTwoBitSigned) {
    // A 100-byte file leaves room to seek both inside it and past its end.
    const BuiltMachine m = MachineBuilder().File("C:\\f.bin", std::string(100, 'x')).Install();
    const int fd = win::_open("C:\\f.bin", kRead);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(win::_filelength(fd), 100);
    EXPECT_EQ(win::_lseek(fd, 60, SEEK_SET), 60);
    EXPECT_EQ(win::_lseek(fd, 2147483648L, SEEK_SET), -1L); // 2^31 is negative as a 32-bit long
    // From 60, a step back of 61 would reach -1, so the seek fails.
    EXPECT_EQ(win::_lseek(fd, -61, SEEK_CUR), -1L);
    EXPECT_EQ(win::_lseek(fd, 0, SEEK_CUR), 60); // a failed seek does not move
    EXPECT_EQ(win::_lseek(fd, 4294967295L, SEEK_END), 99); // 2^32 - 1 is -1
    // The largest positive 32-bit offset is allowed, even far past the end of the file.
    EXPECT_EQ(win::_lseek(fd, 2147483647L, SEEK_SET), 2147483647L);
    // One more byte from 2147483647 would pass 2^31 - 1, so the seek fails instead of wrapping to
    // a negative position.
    EXPECT_EQ(win::_lseek(fd, 1, SEEK_CUR), -1L);
    // An origin other than the three SEEK_ values is refused.
    EXPECT_EQ(win::_lseek(fd, 0, 3), -1L);
    EXPECT_EQ(win::_close(fd), 0);

    // A file of 3 GB (sparse on the host) has no length a 32-bit long can hold.
    std::filesystem::resize_file(m.Host("C:\\f.bin"), 3ull << 30);
    // 3 << 30 is 3221225472 bytes, above 2147483647, so neither the length nor a seek to the end
    // can be reported, and both give -1.
    const int big = win::_open("C:\\f.bin", kRead);
    EXPECT_EQ(win::_filelength(big), -1L);
    EXPECT_EQ(win::_lseek(big, 0, SEEK_END), -1L);
    EXPECT_EQ(win::_close(big), 0);
}

// Text mode on reading turns CR LF into LF and ends at Ctrl-Z, whatever the size of the
// reads (a CR may end one read and its LF begin the next).
TEST(TextModeTest, ReadTurnsCrLfIntoLf) {
    // Traced through text mode: each CR LF becomes LF, so "b\r\n\r\n" gives "b\n\n"; a CR not
    // followed by LF stays, as in "c\rd"; in "\r\r\n" the first CR stays and the pair becomes LF,
    // giving "\r\n"; the Ctrl-Z after "e" ends the file, so "hidden" is never returned.
    const std::string raw = "a\r\nb\r\n\r\nc\rd\r\r\ne\x1Ahidden";
    const BuiltMachine m = MachineBuilder().File("C:\\t.txt", raw).Install();
    // Chunks of 1 to 4 bytes end some reads on a CR whose LF starts the next read; 1000 takes
    // everything at once.
    for (unsigned chunk : {1u, 2u, 3u, 4u, 1000u}) {
        const int fd = win::_open("C:\\t.txt", win::_O_RDONLY | win::_O_TEXT);
        ASSERT_GE(fd, 0);
        std::string text;
        char buffer[1000];
        int n;
        while ((n = win::_read(fd, buffer, chunk)) > 0) text.append(buffer, static_cast<std::size_t>(n));
        // Ctrl-Z counts as end of file: the last read gives 0, not -1.
        EXPECT_EQ(n, 0);
        EXPECT_EQ(text, "a\nb\n\nc\rd\r\ne") << "reads of " << chunk;
        EXPECT_EQ(win::_close(fd), 0);
    }
}

TEST(TextModeTest, WriteTurnsLfIntoCrLf) {
    const BuiltMachine m = MachineBuilder().Install();
    const int fd = win::_open("C:\\t.txt", win::_O_WRONLY | win::_O_CREAT | win::_O_TEXT, 0x180);
    ASSERT_GE(fd, 0);
    // The count returned is the caller's 4 bytes, not the 6 that reach the file once each LF gains
    // a CR.
    EXPECT_EQ(win::_write(fd, "a\nb\n", 4), 4);
    EXPECT_EQ(win::_close(fd), 0);
    EXPECT_EQ(ReadText(m.Host("C:\\t.txt")), "a\r\nb\r\n");
}

TEST(DescriptorTest, UseFollowsTheOpenMode) {
    const BuiltMachine m = MachineBuilder().File("C:\\f.txt", "abc").Install();
    const int fd = win::_open("C:\\f.txt", kRead);
    char c;
    // A descriptor opened read-only refuses a write but still reads.
    EXPECT_EQ(win::_write(fd, "x", 1), -1);
    EXPECT_EQ(win::_read(fd, &c, 1), 1);
    EXPECT_EQ(win::_close(fd), 0);
    // The second close fails, and a closed descriptor can no longer be read; the last error then
    // names a bad handle.
    EXPECT_EQ(win::_close(fd), -1);
    EXPECT_EQ(win::_read(fd, &c, 1), -1);
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_HANDLE);
}

TEST(DescriptorTest, AFullDiskShortensTheWrite) {
    const BuiltMachine m = MachineBuilder().Install();
    const int fd = win::_open("C:\\f.txt", kWrite | win::_O_CREAT, 0x180);
    ASSERT_GE(fd, 0);
    // From here writes to f.txt meet a full disk after 4 bytes, so the 6-byte write is cut short.
    ScopedWriteFault full({WriteFaultKind::DiskFull, "f.txt", 0, 4});
    EXPECT_EQ(win::_write(fd, "abcdef", 6), 4);
    EXPECT_EQ(win::GetLastError(), win::ERROR_DISK_FULL);
    // Once the disk is full, a later write puts nothing down and returns -1.
    EXPECT_EQ(win::_write(fd, "gh", 2), -1);
    EXPECT_EQ(win::_close(fd), 0);
    // Only the 4 bytes that fitted reach the file.
    EXPECT_EQ(ReadText(m.Host("C:\\f.txt")), "abcd");
}

TEST(AccessTest, TellsExistenceAndWritability) {
    // An empty read-only file inside a folder, for the existence (0), read (4), write (2) and
    // read-write (6) checks.
    const BuiltMachine m = MachineBuilder().File("C:\\Dir\\ro.txt", "").ReadOnly("C:\\Dir\\ro.txt").Install();
    struct Case {
        const char* path;
        int mode;
        int result;
    } cases[] = {
        {"c:\\dir\\RO.TXT", 0, 0}, {"C:\\Dir\\ro.txt", 4, 0}, {"C:\\Dir\\ro.txt", 2, -1},
        {"C:\\Dir\\ro.txt", 6, -1}, {"C:\\DIR", 0, 0},        {"C:\\Dir", 2, 0},
        {"C:\\Dir\\no.txt", 0, -1}, {"C:\\Dir\\ro.txt", 1, -1},
    };
    // Names match in any case. A read-only file fails every check that includes writing, and a
    // folder passes the write check. A missing file fails even the existence check, and mode 1
    // gives -1 even for a file that exists.
    for (const Case& c : cases) EXPECT_EQ(win::_access(c.path, c.mode), c.result) << c.path << " " << c.mode;
}

} // namespace
} // namespace platform

namespace platform {
namespace {

// Reading ahead: a binary descriptor opened for reading serves its reads and seeks from the
// file's first block; every answer is the one a plain host descriptor gives for the same
// steps on the same file (the reference here), a change of the file after the opening
// included.
struct AheadStep {
    char op; // 'r': read `value` bytes, 's': seek to `value` from the start, 'e': from the end
    // A byte count for 'r' and an offset for 's' and 'e'; with 'e' it may be negative.
    long value;
};

struct AheadCase {
    const char* name;
    std::size_t size; // of the file when it is opened
    long changedTo;   // -1: unchanged; else its size after the opening, before any read
    std::vector<AheadStep> steps;
};

// Each byte is derived from its offset, so a read from the wrong place shows wrong letters. The i
// / 251 term shifts the letters every 251 bytes, so the 26-letter cycle does not repeat exactly:
// byte 251 is 'q', where the cycle alone would give 'p'.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return bytes;
}

class ReadAheadTest : public ::testing::TestWithParam<AheadCase> {};

TEST_P(ReadAheadTest, AnswersAsAPlainHostDescriptor) {
    const AheadCase& c = GetParam();
    const BuiltMachine m = MachineBuilder().File("C:\\f.bin", Pattern(c.size)).Install();
    const std::filesystem::path host = m.Host("C:\\f.bin");
    const int fd = win::_open("C:\\f.bin", win::_O_RDONLY | win::_O_BINARY);
    ASSERT_GE(fd, 0);
    // The reference is opened right after the guest descriptor and before any change, so both see
    // the file from the same point.
    const int reference = ::open(host.c_str(), O_RDONLY);
    ASSERT_GE(reference, 0);
    if (c.changedTo >= 0) {
        const std::string changed = Pattern(static_cast<std::size_t>(c.changedTo));
        // The change rewrites the file in place with the pattern of the new size and then
        // truncates it. The truncate is what makes a shrink take effect, since the write alone
        // leaves the old tail in place.
        std::FILE* out = std::fopen(host.c_str(), "r+b");
        ASSERT_NE(out, nullptr);
        std::fwrite(changed.data(), 1, changed.size(), out);
        std::fclose(out);
        ASSERT_EQ(::truncate(host.c_str(), c.changedTo), 0);
    }
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const AheadStep& s = c.steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        if (s.op == 'r') {
            std::string got(static_cast<std::size_t>(s.value), '\0');
            std::string want(got.size(), '\0');
            // Both sides read the same count into buffers of that size. The counts must match
            // before the bytes are compared, and only the bytes each read returned are compared.
            const int n = win::_read(fd, got.data(), static_cast<unsigned>(s.value));
            const ssize_t k = ::read(reference, want.data(), want.size());
            ASSERT_EQ(n, k);
            EXPECT_EQ(got.substr(0, n), want.substr(0, static_cast<std::size_t>(k)));
        } else {
            // Any op other than 'r' and 's' seeks from the end.
            const int origin = s.op == 's' ? SEEK_SET : SEEK_END;
            EXPECT_EQ(win::_lseek(fd, s.value, origin), ::lseek(reference, s.value, origin));
        }
    }
    // The position the steps leave must match as well, so a read-ahead that moved the position
    // past what was read would be caught.
    EXPECT_EQ(win::_lseek(fd, 0, SEEK_CUR), ::lseek(reference, 0, SEEK_CUR));
    ::close(reference);
    EXPECT_EQ(win::_close(fd), 0);
}

// A block is taken as 4096 bytes, as the size in ExactlyOneBlock shows. AcrossTheBlockEnd reads 12
// bytes from 4090, spanning offset 4096, and BeyondTheBlock starts past the block. The last three
// cases change the file after opening, so every answer must match the file as it is at that step.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadAheadTest,
    ::testing::Values(
        AheadCase{"Empty", 0, -1, {{'r', 2}, {'s', 60}, {'r', 4}, {'e', 0}, {'r', 1}}},
        AheadCase{"ShorterThanABlock",
                  300,
                  -1,
                  {{'r', 2},
                   {'s', 60},
                   {'r', 4},
                   {'s', 128},
                   {'r', 20},
                   {'r', 96},
                   {'r', 400},
                   {'r', 4}}},
        AheadCase{"AcrossTheBlockEnd",
                  10000,
                  -1,
                  {{'s', 4090}, {'r', 12}, {'r', 5000}, {'r', 8000}, {'r', 8}}},
        AheadCase{"BeyondTheBlock", 10000, -1, {{'s', 8000}, {'r', 100}, {'s', 10}, {'r', 10}}},
        AheadCase{"SeeksPastTheEnd",
                  300,
                  -1,
                  {{'s', 5000}, {'r', 10}, {'e', 100}, {'r', 10}, {'e', -10}, {'r', 40}}},
        AheadCase{
            "ExactlyOneBlock", 4096, -1, {{'s', 4000}, {'r', 96}, {'r', 1}, {'s', 0}, {'r', 4096}}},
        AheadCase{"GrewAfterOpening",
                  100,
                  9000,
                  {{'r', 50}, {'s', 95}, {'r', 20}, {'s', 5000}, {'r', 10}}},
        AheadCase{"ShrankAfterOpening",
                  9000,
                  100,
                  {{'s', 95}, {'r', 20}, {'s', 5000}, {'r', 10}, {'e', 0}}},
        AheadCase{"ShrankToNothing", 500, 0, {{'r', 2}, {'e', 0}, {'r', 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace platform
