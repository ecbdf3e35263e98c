/*
 * Tests the emulated stream calls fopen, fgets and fclose on files of a built machine. Text mode
 * turns CR LF into LF, even when the pair is split across the stream's reads, while binary mode
 * keeps it. fgets splits lines that are longer than its buffer. fopen fails with the machine's
 * error, or on an unknown mode.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/crt/win_crt.h"
#include "platform/kernel/win_kernel.h"
#include "platform/machine/builder.h"
#include "tests/platform/machine/folder_snapshot.h"

namespace platform {
namespace {

// Every line fgets returns with a buffer of `size`, until it returns null.
std::vector<std::string> Lines(const char* path, const char* mode, int size) {
    std::vector<std::string> lines;
    win::FILE* f = win::fopen(path, mode);
    EXPECT_NE(f, nullptr) << path;
    // A failed open is already recorded by the expectation above, and an empty list is returned.
    if (!f) return lines;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    while (win::fgets(buffer.data(), size, f)) lines.emplace_back(buffer.data());
    EXPECT_EQ(win::fclose(f), 0);
    return lines;
}

TEST(FgetsTest, TextModeTurnsCrLfIntoLf) {
    const BuiltMachine m = MachineBuilder().File("C:\\w.ini", "[rename]\r\nNUL=C:\\A.EXE\r\n\r\nlast").Install();
    EXPECT_EQ(Lines("C:\\w.ini", "r", 648),
              (std::vector<std::string>{"[rename]\n", "NUL=C:\\A.EXE\n", "\n", "last"}));
    // Binary mode, and a path written in other case, give the same lines with their CRs kept.
    EXPECT_EQ(Lines("C:\\W.INI", "rb", 648),
              (std::vector<std::string>{"[rename]\r\n", "NUL=C:\\A.EXE\r\n", "\r\n", "last"}));
}

TEST(FgetsTest, LongLinesArriveInPieces) {
    const BuiltMachine m = MachineBuilder().File("C:\\f.txt", "abcdefgh\r\nij\r\n").Install();
    // With a buffer of 5, fgets keeps 4 characters: "abcdefgh" arrives as "abcd" and "efgh", and
    // then the CR LF left over comes back alone as "\n".
    EXPECT_EQ(Lines("C:\\f.txt", "r", 5), (std::vector<std::string>{"abcd", "efgh", "\n", "ij\n"}));
}

TEST(FgetsTest, CrLfAcrossTheStreamBuffer) {
    // The stream reads 4096 bytes at a time: here the CR ends one read and the LF begins
    // the next.
    const std::string first(4095, 'a');
    // 4095 letters put the CR at offset 4095, the last byte of the first 4096-byte read, and the
    // LF at the first byte of the next read.
    const BuiltMachine m = MachineBuilder().File("C:\\f.txt", first + "\r\nb").Install();
    EXPECT_EQ(Lines("C:\\f.txt", "rt", 8192), (std::vector<std::string>{first + "\n", "b"}));
}

TEST(FopenTest, FollowsTheMachineAndTheMode) {
    const BuiltMachine m = MachineBuilder()
                               .File("C:\\ro.txt", "keep")
                               .ReadOnly("C:\\ro.txt")
                               .File("C:\\old.txt", "old contents")
                               .Install();
    EXPECT_EQ(win::fopen("C:\\none.txt", "r"), nullptr);
    EXPECT_EQ(win::GetLastError(), win::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(win::fopen("C:\\ro.txt", "w"), nullptr);
    EXPECT_EQ(win::GetLastError(), win::ERROR_ACCESS_DENIED);
    // An unknown mode is refused.
    EXPECT_EQ(win::fopen("C:\\old.txt", "q"), nullptr);
    win::FILE* f = win::fopen("C:\\old.txt", "w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(win::fclose(f), 0);
    // Opening with "w" cut the old contents to nothing, while the read-only file that refused "w"
    // above keeps its bytes.
    EXPECT_EQ(testing::ReadText(m.Host("C:\\old.txt")), "");
    EXPECT_EQ(testing::ReadText(m.Host("C:\\ro.txt")), "keep");
}

} // namespace
} // namespace platform
