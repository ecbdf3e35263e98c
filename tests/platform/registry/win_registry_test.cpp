// The win:: registry functions on the current machine: they write registry.reg through, a
// write that fails leaves memory and disk as they were, and the family decides RegDeleteKeyA.
#include "platform/machine/builder.h"
#include "platform/registry/registry_calls.h"
#include "platform/registry/win_registry.h"
#include "platform/support/write_faults.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using namespace win;

constexpr const char* kSuite = "Software\\Tessaly\\Halvorn 2000";

// Whether the value is there as the next start of the program would load the machine.
bool ValueOnDisk(const BuiltMachine& built, const char* key, const char* name) {
    // Reload builds the machine again from what was written to disk, so only changes that reached
    // the file are seen.
    auto reloaded = built.Reload();
    // EXPECT rather than ASSERT, since the function returns a bool.
    EXPECT_TRUE(reloaded) << reloaded.error();
    if (!reloaded) return false;
    const RegKey* k = (*reloaded)->registry().localMachine.FindPath(key);
    return k && k->FindValue(name);
}

TEST(WinRegistry, ChangesReachTheMachinesRegistryFile) {
    BuiltMachine built =
        MachineBuilder()
            .RegValue(std::string("HKLM\\") + kSuite, "Installed Folder", "C:\\Halvorn")
            .Install();
    // Taken before any open, so the final check shows that each handle opened here was closed.
    const std::size_t handles = OpenRegistryHandleCount();
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSuite, 0, KEY_READ, &key), ERROR_SUCCESS);
    // The start-up's check: size first, then the data into a 300-byte buffer.
    DWORD type = 0, size = 0;
    // A null buffer asks only for the size. 11 is the ten characters of C:\Halvorn plus the zero.
    ASSERT_EQ(RegQueryValueExA(key, "Installed Folder", nullptr, &type, nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(size, 11u);
    BYTE buffer[300] = {};
    ASSERT_EQ(RegQueryValueExA(key, "Installed Folder", nullptr, &type, buffer, &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), "C:\\Halvorn");
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSuite, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    // The name in lower case still matches the value. The delete reaches the file before the disk
    // check two lines down.
    EXPECT_EQ(RegDeleteValueA(key, "installed folder"), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_FALSE(ValueOnDisk(built, kSuite, "Installed Folder"));
    EXPECT_EQ(OpenRegistryHandleCount(), handles);
}

TEST(WinRegistry, AWriteThatFailsLeavesMemoryAndDiskAsTheyWere) {
    BuiltMachine built =
        MachineBuilder()
            .RegValue(std::string("HKLM\\") + kSuite, "Installed Folder", "C:\\Halvorn")
            .Install();
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSuite, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    {
        // While this block's fault holds, writes to registry.reg fail as on a full disk. Outside
        // the block the same delete succeeds.
        ScopedWriteFault full({WriteFaultKind::DiskFull, "registry.reg", 0, 10});
        EXPECT_EQ(RegDeleteValueA(key, "Installed Folder"), ERROR_CANTWRITE);
    }
    // The failed delete left the value in memory, and the next check shows it is still on disk.
    EXPECT_NE(built->registry().localMachine.FindPath(kSuite)->FindValue("Installed Folder"),
              nullptr);
    EXPECT_TRUE(ValueOnDisk(built, kSuite, "Installed Folder"));
    EXPECT_EQ(RegDeleteValueA(key, "Installed Folder"), ERROR_SUCCESS) << "the disk has room again";
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

struct FamilyCase {
    Family family;
    // The status RegDeleteKeyA should give for a key that still has a subkey.
    LSTATUS deleteWithSubkeys;
};

class WinRegDeleteKey : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(WinRegDeleteKey, FollowsTheMachinesFamily) {
    // abc gets a Security subkey, so the delete meets a key that is not empty.
    BuiltMachine built = MachineBuilder()
                             .Family(GetParam().family)
                             .RegKey("HKLM\\SYSTEM\\ControlSet001\\Services\\abc\\Security")
                             .Install();
    // Win9x removes abc along with its subkeys. Each NT family refuses with access denied.
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SYSTEM\\ControlSet001\\Services\\abc"),
              GetParam().deleteWithSubkeys);
    auto reloaded = built.Reload();
    ASSERT_TRUE(reloaded) << reloaded.error();
    // Reloaded from disk, abc is gone exactly when the delete succeeded, so a refused delete left
    // the file as it was.
    EXPECT_EQ((*reloaded)->registry().localMachine.FindPath(
                  "SYSTEM\\ControlSet001\\Services\\abc") == nullptr,
              GetParam().deleteWithSubkeys == ERROR_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(Families, WinRegDeleteKey,
                         ::testing::Values(FamilyCase{Family::Win9x, ERROR_SUCCESS},
                                           FamilyCase{Family::Nt4, ERROR_ACCESS_DENIED},
                                           FamilyCase{Family::Nt5, ERROR_ACCESS_DENIED},
                                           FamilyCase{Family::Nt6, ERROR_ACCESS_DENIED}));

} // namespace
} // namespace platform
