// RegEnumKeyExA: the order of the subkeys, the character count in and out, the end of the list,
// the access a handle needs, and names as the A calls see them.
#include "platform/registry/registry_calls.h"
#include "platform/registry/win_registry.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform {
namespace {

using namespace win;

constexpr const char* kServices = "SYSTEM\\ControlSet001\\Services";

class RegEnumKeyTest : public ::testing::Test {
  protected:
    // tree_ is declared before calls_, so it is built first and calls_ can take it by reference.
    // The keys are added in the body, after both members exist. The calls act as the Nt5 family.
    RegEnumKeyTest() : calls_(tree_, Family::Nt5) {
        // Upper-cased, '_' (0x5F) sorts after every letter 'A' to 'Z' (0x41 to 0x5A). So _under is
        // listed last although it was made second.
        RegKey& services = tree_.localMachine.EnsurePath(kServices);
        // Made in this order; Windows lists them by upper-cased name.
        for (const char* name : {"beta", "_under", "GAMMA", "Alpha", "Caf\xC3\xA9"})
            services.EnsureSubkey(name);
        // Enum is a grandchild of Services. A listing of Services must show only its five direct
        // subkeys, never this one.
        services.FindSubkey("beta")->EnsureSubkey("Enum");
    }

    // EXPECT rather than ASSERT because gtest's ASSERT cannot return from a function that returns
    // a value. On failure the key stays null and the calls made on it fail.
    HKEY Open(const char* path, REGSAM access) {
        HKEY key = nullptr;
        EXPECT_EQ(calls_.RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, access, &key), ERROR_SUCCESS);
        return key;
    }

    // Every name, with a buffer of the longest name the registry allows.
    std::vector<std::string> Names(HKEY key) {
        std::vector<std::string> names;
        // Walks indexes 0, 1, 2 and on until the end status. Each index is asked for fresh;
        // nothing carries over between calls but i.
        for (DWORD i = 0;; ++i) {
            char name[256] = "";
            // Reset for every index, because a successful call overwrites the count with the
            // length of the name it wrote.
            DWORD chars = sizeof name;
            const LSTATUS status =
                calls_.RegEnumKeyExA(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr);
            if (status == ERROR_NO_MORE_ITEMS) break;
            EXPECT_EQ(status, ERROR_SUCCESS);
            // Stops on any other failure too; otherwise a status that never turns into the end
            // would loop forever.
            if (status != ERROR_SUCCESS) break;
            EXPECT_EQ(chars, std::string(name).size()) << "the count leaves out the zero";
            names.push_back(name);
        }
        return names;
    }

    RegistryTree tree_;
    RegistryCalls calls_;
};

// Upper-cased, the expected order is ALPHA, BETA, CAF…, GAMMA, _UNDER. The name made from UTF-8
// bytes comes back in the A calls' code page, not as the bytes it was made with.
TEST_F(RegEnumKeyTest, ListsSubkeysByUpperCasedNameInTheCodePage) {
    HKEY key = Open(kServices, KEY_READ);
    EXPECT_EQ(Names(key),
              (std::vector<std::string>{"Alpha", "beta", "Caf\xE9", "GAMMA", "_under"}));
    EXPECT_EQ(calls_.RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegEnumKeyTest, CountsCharactersWithRoomForTheZero) {
    HKEY key = Open(kServices, KEY_READ);
    // Seven marks plus the zero, so any write into the buffer would show in the check below.
    char name[8] = "xxxxxxx";
    DWORD chars = 5; // "Alpha" needs 6
    EXPECT_EQ(calls_.RegEnumKeyExA(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    EXPECT_EQ(chars, 5u) << "left as it was";
    EXPECT_STREQ(name, "xxxxxxx") << "buffer untouched";

    // Six is exactly enough: five characters plus the zero. On success the count comes back
    // without the zero.
    chars = 6;
    char className[4] = "cls";
    DWORD classChars = sizeof className;
    // Nonzero on purpose, so the check below shows that the call cleared it.
    FILETIME written{1, 1};
    ASSERT_EQ(calls_.RegEnumKeyExA(key, 0, name, &chars, nullptr, className, &classChars, &written),
              ERROR_SUCCESS);
    EXPECT_STREQ(name, "Alpha");
    EXPECT_EQ(chars, 5u);
    EXPECT_STREQ(className, "");
    EXPECT_EQ(classChars, 0u);
    EXPECT_EQ(written.dwLowDateTime, 0u);

    // The five subkeys sit at indexes 0 to 4, so index 5 is past the end.
    chars = sizeof name;
    EXPECT_EQ(calls_.RegEnumKeyExA(key, 5, name, &chars, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    // A null name buffer or a null count makes the call fail as a bad parameter.
    EXPECT_EQ(calls_.RegEnumKeyExA(key, 0, nullptr, &chars, nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(calls_.RegEnumKeyExA(key, 0, name, nullptr, nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(calls_.RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegEnumKeyTest, NeedsTheRightToEnumerate) {
    // Query and set rights alone, without KEY_ENUMERATE_SUB_KEYS, are not enough to list subkeys.
    HKEY key = Open(kServices, KEY_QUERY_VALUE | KEY_SET_VALUE);
    char name[256];
    DWORD chars = sizeof name;
    EXPECT_EQ(calls_.RegEnumKeyExA(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(calls_.RegCloseKey(key), ERROR_SUCCESS);
    // The enumerate right alone is enough to list. Alpha has no subkeys, so index 0 is already
    // past the end.
    HKEY leaf = Open("SYSTEM\\ControlSet001\\Services\\Alpha", KEY_ENUMERATE_SUB_KEYS);
    EXPECT_EQ(calls_.RegEnumKeyExA(leaf, 0, name, &chars, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(calls_.RegCloseKey(leaf), ERROR_SUCCESS);
}

// Deleting a subkey moves the later ones down by one: a walk that deletes keeps its index.
TEST_F(RegEnumKeyTest, DeletingShiftsTheLaterSubkeysDown) {
    HKEY key = Open(kServices, KEY_ALL_ACCESS);
    // With Alpha gone from index 0, beta moves from index 1 to 0 and the rest follow. Names starts
    // again from 0 and sees four names.
    ASSERT_EQ(calls_.RegDeleteKeyA(key, "Alpha"), ERROR_SUCCESS);
    EXPECT_EQ(Names(key), (std::vector<std::string>{"beta", "Caf\xE9", "GAMMA", "_under"}));
    EXPECT_EQ(calls_.RegCloseKey(key), ERROR_SUCCESS);
}

} // namespace
} // namespace platform
