// HKEY_PERFORMANCE_DATA answered from the machine's process table, read back here field by
// field at the offsets Windows' layouts give them, and the Perflib counter names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/machine/builder.h"
#include "platform/registry/win_registry.h"

namespace platform {
namespace {

// Reads the HKEY_PERFORMANCE_DATA answer of an installed machine back as raw bytes and checks its
// header, its one Process object, and each instance's name and process id; it also checks the
// Perflib counter names under HKEY_LOCAL_MACHINE. U32 reads a little-endian 32-bit word. When the
// four bytes run past the buffer, it fails the test and returns 0. Utf16At keeps the low byte of
// each UTF-16 unit up to a zero unit, so it reads only ASCII names correctly. Instances walks the
// object by its header offsets and builds the list the tests compare. Each test installs its own
// machine, on the virtual clock that SetUp selects.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    EXPECT_LE(at + 4, b.size());
    if (at + 4 > b.size()) return 0;
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::string Utf16At(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::string text;
    for (; at + 1 < b.size() && (b[at] || b[at + 1]); at += 2) text += static_cast<char>(b[at]);
    return text;
}

// One process as the block lists it: the instance name and the value read from its ID Process
// counter. The == operator lets a whole list be compared in one expectation.
struct Instance {
    std::string name;
    std::uint32_t id;
    bool operator==(const Instance&) const = default;
};

// The Process object's instances with the value of the counter of index 784 (ID Process).
std::vector<Instance> Instances(const std::vector<std::uint8_t>& b) {
    std::vector<Instance> found;
    // The block's HeaderLength at offset 24 is where the first object starts, and objects must sit
    // on 8-byte boundaries.
    const std::size_t object = U32(b, 24);
    EXPECT_EQ(object % 8, 0u);
    EXPECT_EQ(U32(b, object + 12), 230u); // ObjectNameTitleIndex: Process
    const std::uint32_t counters = U32(b, object + 32);
    std::uint32_t idOffset = 0;
    // Counter definitions are 40 bytes each and start HeaderLength (object offset 8) bytes into
    // the object. The one whose title index is 784 gives, at its offset 36, where the id sits
    // inside each instance's counter block.
    for (std::uint32_t i = 0; i < counters; ++i) {
        const std::size_t definition = object + U32(b, object + 8) + 40 * i;
        EXPECT_EQ(U32(b, definition), 40u); // ByteLength
        if (U32(b, definition + 4) == 784) idOffset = U32(b, definition + 36);
    }
    EXPECT_NE(idOffset, 0u);
    // Instances start DefinitionLength (object offset 4) bytes in. Each instance header's
    // ByteLength leads to its counter block, and that block's own ByteLength leads to the next
    // instance. The name sits NameOffset (header offset 16) bytes into the header.
    std::size_t instance = object + U32(b, object + 4);
    for (std::uint32_t i = 0; i < U32(b, object + 40); ++i) {
        EXPECT_EQ(instance % 8, 0u);
        const std::size_t block = instance + U32(b, instance);
        found.push_back({Utf16At(b, instance + U32(b, instance + 16)), U32(b, block + idOffset)});
        instance = block + U32(b, block);
    }
    // Walking all NumInstances (object offset 40) must land exactly on the object's end, so every
    // padding byte is counted in some length.
    EXPECT_EQ(instance, object + U32(b, object)); // the object's TotalByteLength
    return found;
}

class PerfDataTest : public ::testing::Test {
  protected:
    void SetUp() override { UseVirtualClock(); }
};

TEST_F(PerfDataTest, TheBlockListsEveryProcessByNameWithItsId) {
    MachineProcess first, second;
    first.id = 400;
    first.image = "C:\\WINNT\\system32\\abc.exe";
    second.id = 404;
    second.image = "C:\\Program Files\\App\\Long.Name.exe";
    auto machine = MachineBuilder().Family(Family::Nt4).Process(first).Process(second).Install();
    // The 0xEE fill makes any byte the call did not write easy to spot. The vector is then cut to
    // the returned size, so no check can read past the data.
    std::vector<std::uint8_t> block(4096, 0xEE);
    win::DWORD size = static_cast<win::DWORD>(block.size());
    win::DWORD type = 0;
    ASSERT_EQ(win::RegQueryValueExA(win::HKEY_PERFORMANCE_DATA, "230", nullptr, &type, block.data(), &size),
              win::ERROR_SUCCESS);
    block.resize(size);
    EXPECT_EQ(type, win::REG_BINARY);
    EXPECT_EQ(Utf16At(block, 0).substr(0, 4), "PERF");
    EXPECT_EQ(U32(block, 20), size); // TotalByteLength
    EXPECT_EQ(U32(block, 28), 1u);   // NumObjectTypes
    // SystemNameOffset lives at block offset 84 and points at the machine's UTF-16 name.
    EXPECT_EQ(Utf16At(block, U32(block, 84)), "SCRUBWELL");
    // Names drop the folder and the final extension, so C:\Program Files\App\Long.Name.exe lists
    // as Long.Name. Idle and _Total, both with id 0, come before and after the machine's two
    // processes.
    EXPECT_EQ(Instances(block), (std::vector<Instance>{{"Idle", 0}, {"abc", 400}, {"Long.Name", 404}, {"_Total", 0}}));
}

TEST_F(PerfDataTest, ABufferTooSmallIsAskedToGrowWithoutBeingToldHowMuch) {
    auto machine = MachineBuilder().Family(Family::Nt6).Install();
    std::vector<std::uint8_t> block(64, 0);
    win::DWORD size = 64;
    // The 64-byte buffer is too small. The call answers ERROR_MORE_DATA and leaves size at 64
    // instead of raising it to the needed length, so a caller must choose how far to grow.
    EXPECT_EQ(win::RegQueryValueExA(win::HKEY_PERFORMANCE_DATA, "Global", nullptr, nullptr, block.data(), &size),
              win::ERROR_MORE_DATA);
    EXPECT_EQ(size, 64u);
    // An object that is not there gives a block without objects.
    block.assign(4096, 0);
    size = 4096;
    // No object with index 238 is in the block. The answer is then only a header with
    // NumObjectTypes 0, whose TotalByteLength equals the returned size.
    ASSERT_EQ(win::RegQueryValueExA(win::HKEY_PERFORMANCE_DATA, "238", nullptr, nullptr, block.data(), &size),
              win::ERROR_SUCCESS);
    EXPECT_EQ(U32(block, 28), 0u);
    EXPECT_EQ(U32(block, 20), size);
}

TEST_F(PerfDataTest, NinetyFiveHasNoPerformanceData) {
    auto machine = MachineBuilder().Family(Family::Win9x).Install();
    std::vector<std::uint8_t> block(4096, 0);
    win::DWORD size = 4096;
    // A Win9x machine answers the performance key itself with ERROR_BADKEY.
    EXPECT_EQ(win::RegQueryValueExA(win::HKEY_PERFORMANCE_DATA, "230", nullptr, nullptr, block.data(), &size),
              win::ERROR_BADKEY);
}

// "Counters" as a program reads it: index, name, index, name, ...
std::vector<std::string> CounterStrings() {
    win::HKEY key = nullptr;
    // A failed open gives an empty list, which is what the Win9x check below relies on.
    if (win::RegOpenKeyExA(win::HKEY_LOCAL_MACHINE, "software\\microsoft\\windows nt\\currentversion\\perflib\\009", 0,
                           win::KEY_READ, &key) != win::ERROR_SUCCESS) {
        return {};
    }
    std::vector<char> data(8192, 0);
    win::DWORD size = static_cast<win::DWORD>(data.size());
    win::DWORD type = 0;
    EXPECT_EQ(win::RegQueryValueExA(key, "Counters", nullptr, &type, reinterpret_cast<win::LPBYTE>(data.data()), &size),
              win::ERROR_SUCCESS);
    EXPECT_EQ(type, win::REG_MULTI_SZ);
    win::RegCloseKey(key);
    std::vector<std::string> strings;
    // Splits the REG_MULTI_SZ at each zero, stepping over each string and its terminator. It stops
    // at the empty string that ends the list, or at the returned size.
    for (std::size_t at = 0; at < size && data[at]; at += strings.back().size() + 1) strings.emplace_back(&data[at]);
    return strings;
}

TEST_F(PerfDataTest, AnNtInstallationNamesItsCountersWithWindowsIndices) {
    auto machine = MachineBuilder().Family(Family::Nt4).Install();
    const std::vector<std::string> strings = CounterStrings();
    // Index and name strings alternate, so an odd count means the list is broken.
    ASSERT_EQ(strings.size() % 2, 0u);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i < strings.size(); i += 2) pairs.emplace_back(strings[i], strings[i + 1]);
    EXPECT_NE(std::find(pairs.begin(), pairs.end(), std::pair<std::string, std::string>{"230", "Process"}), pairs.end());
    EXPECT_NE(std::find(pairs.begin(), pairs.end(), std::pair<std::string, std::string>{"784", "ID Process"}), pairs.end());
    // Once a Win9x machine is installed after the NT one, no counter names can be read.
    auto nine = MachineBuilder().Family(Family::Win9x).Install();
    EXPECT_TRUE(CounterStrings().empty());
}

} // namespace
} // namespace platform
