// Toolhelp and psapi as the program finds them: through LoadLibraryA and GetProcAddress, only
// on the families that have them, answering from the machine's process table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/kernel/win_kernel.h"
#include "platform/resources/win_resources.h"
#include "tests/platform/kernel/process_machine.h"

namespace platform::testing {
namespace {

using SnapshotProc = win::HANDLE (*)(win::DWORD, win::DWORD);
using Process32Proc = win::BOOL (*)(win::HANDLE, win::PROCESSENTRY32*);
using EnumProcessesProc = win::BOOL (*)(win::DWORD*, win::DWORD, win::DWORD*);
using ModuleFileNameProc = win::DWORD (*)(win::HANDLE, win::HMODULE, win::LPSTR, win::DWORD);

// Loads the library and asks it for the export. A library that will not load gives null, and so
// does an export the library lacks, so a null result does not say which of the two was missing.
template <typename Proc> Proc Find(const char* library, const char* name) {
    const win::HMODULE module = win::LoadLibraryA(library);
    // GetProcAddress's generic result goes through a plain function pointer type before becoming
    // Proc, so the conversion stays between function pointer types.
    return module ? reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(win::GetProcAddress(module, name))) : nullptr;
}

constexpr char kFirst[] = "C:\\WINDOWS\\first.exe";
constexpr char kSecond[] = "C:\\Program Files\\App\\second.exe";

// Both executables exist as files beginning "MZ" and run as ids 400 and 404, in that order. The
// builder is returned uninstalled so that each test picks the family and installs it where it
// needs it.
MachineBuilder TwoProcesses(Family family) {
    return MachineBuilder().Family(family).File(kFirst, "MZ").File(kSecond, "MZ").Process(Running(kFirst, 400)).Process(
        Running(kSecond, 404));
}

class SystemLibrariesTest : public ::testing::Test {
  protected:
    void SetUp() override { UseVirtualClock(); }
};

TEST_F(SystemLibrariesTest, EachFamilyHasWhatItsWindowsHas) {
    struct Case {
        Family family;
        bool toolhelp;
        bool psapi;
    };
    // Each machine after another in one process: a library loaded on one family must not
    // stay found on the next.
    for (const Case c : {Case{Family::Nt5, true, true}, Case{Family::Win9x, true, false}, Case{Family::Nt4, false, true},
                         Case{Family::Nt6, true, true}}) {
        // Each iteration's machine is current only until `machine` goes out of scope at the end of
        // that iteration.
        auto machine = MachineBuilder().Family(c.family).Install();
        // Kernel32 loads on every family, so a null from Find on Nt4 means the export is missing,
        // not the library. On Win9x, psapi instead fails to load at all.
        EXPECT_NE(win::LoadLibraryA("Kernel32.dll"), nullptr) << FamilyName(c.family);
        EXPECT_EQ(Find<SnapshotProc>("Kernel32.dll", "CreateToolhelp32Snapshot") != nullptr, c.toolhelp)
            << FamilyName(c.family);
        EXPECT_EQ(win::LoadLibraryA("psapi.dll") != nullptr, c.psapi) << FamilyName(c.family);
    }
}

// The snapshot's entries: ids and szExeFile, in the table's order.
std::vector<std::pair<win::DWORD, std::string>> Snapshot() {
    // Call only on families whose Kernel32 has toolhelp, because the looked-up functions are
    // called without a null check.
    const auto snapshot = Find<SnapshotProc>("kernel32", "CreateToolhelp32Snapshot")(win::TH32CS_SNAPPROCESS, 0);
    const auto first = Find<Process32Proc>("kernel32", "Process32First");
    const auto next = Find<Process32Proc>("kernel32", "Process32Next");
    std::vector<std::pair<win::DWORD, std::string>> entries;
    // dwSize must be the struct's own size before the first call. Any other value is refused with
    // ERROR_BAD_LENGTH, as the wrong-size test shows.
    win::PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (win::BOOL more = first(snapshot, &entry); more; more = next(snapshot, &entry)) {
        entries.emplace_back(entry.th32ProcessID, entry.szExeFile);
    }
    // The walk ends with ERROR_NO_MORE_FILES, which tells an exhausted table apart from a call
    // that failed for another reason.
    EXPECT_EQ(win::GetLastError(), win::ERROR_NO_MORE_FILES);
    win::CloseHandle(snapshot);
    return entries;
}

TEST_F(SystemLibrariesTest, TheSnapshotGivesFullPathsOn9xAndNamesOnNt) {
    using Entries = std::vector<std::pair<win::DWORD, std::string>>;
    {
        auto machine = TwoProcesses(Family::Win9x).Install();
        // 9x keeps the whole image path in szExeFile, while NT keeps only the file name. Both list
        // the ids in the table's order.
        EXPECT_EQ(Snapshot(), (Entries{{400, kFirst}, {404, kSecond}}));
    }
    auto machine = TwoProcesses(Family::Nt5).Install();
    EXPECT_EQ(Snapshot(), (Entries{{400, "first.exe"}, {404, "second.exe"}}));
}

TEST_F(SystemLibrariesTest, AnEntryOfTheWrongSizeIsRefused) {
    auto machine = TwoProcesses(Family::Win9x).Install();
    const auto snapshot = Find<SnapshotProc>("kernel32", "CreateToolhelp32Snapshot")(win::TH32CS_SNAPPROCESS, 0);
    win::PROCESSENTRY32 entry{};
    entry.dwSize = 292;
    EXPECT_FALSE(Find<Process32Proc>("kernel32", "Process32First")(snapshot, &entry));
    EXPECT_EQ(win::GetLastError(), win::ERROR_BAD_LENGTH);
    win::CloseHandle(snapshot);
}

TEST_F(SystemLibrariesTest, PsapiListsIdsAndReadsExecutablesWithTheRightAccess) {
    auto machine = TwoProcesses(Family::Nt5).Install();
    // There is room for one id only, so EnumProcesses fills in 400 and reports 4 bytes, exactly
    // the buffer's size. A caller sees only that the array is full and must try again with a
    // larger one.
    win::DWORD ids[1] = {};
    win::DWORD bytes = 0;
    ASSERT_TRUE(Find<EnumProcessesProc>("psapi.dll", "EnumProcesses")(ids, sizeof ids, &bytes));
    EXPECT_EQ(bytes, 4u); // a full array: the caller must ask again with more room
    EXPECT_EQ(ids[0], 400u);

    const auto moduleFileName = Find<ModuleFileNameProc>("psapi.dll", "GetModuleFileNameExA");
    char name[260] = {};
    // PROCESS_TERMINATE alone does not allow reading the image name. GetModuleFileNameExA needs
    // PROCESS_QUERY_INFORMATION together with PROCESS_VM_READ.
    const win::HANDLE terminateOnly = win::OpenProcess(win::PROCESS_TERMINATE, win::FALSE, 404);
    EXPECT_EQ(moduleFileName(terminateOnly, nullptr, name, sizeof name), 0u);
    EXPECT_EQ(win::GetLastError(), win::ERROR_ACCESS_DENIED);
    const win::HANDLE process = win::OpenProcess(win::PROCESS_QUERY_INFORMATION | win::PROCESS_VM_READ, win::FALSE, 404);
    // The count leaves out the terminator: kSecond's 31 characters give 31.
    EXPECT_EQ(moduleFileName(process, nullptr, name, sizeof name), std::string(kSecond).size());
    EXPECT_STREQ(name, kSecond);
    // A buffer of 8 holds 7 characters plus the terminator, so the name is cut to C:\Prog and 7 is
    // returned.
    EXPECT_EQ(moduleFileName(process, nullptr, name, 8), 7u);
    EXPECT_STREQ(name, "C:\\Prog");
    win::CloseHandle(terminateOnly);
    win::CloseHandle(process);
}

} // namespace
} // namespace platform::testing
