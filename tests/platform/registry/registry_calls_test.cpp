#include "platform/registry/performance_data.h"
#include "platform/registry/reg_file.h"
#include "platform/registry/registry_calls.h"
#include "platform/registry/win_registry.h"
#include "tests/platform/registry/registry_test_util.h"

#include <cstring>
#include <gtest/gtest.h>

namespace platform {
namespace {

using namespace win;
using testing::Bytes;

constexpr const char* kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// A tree with the autostart key and a service, the calls over it, and a save step that can be
// told to fail. Every test must close what it opens.
class RegistryCallsTest : public ::testing::Test {
  protected:
    explicit RegistryCallsTest(Family family = Family::Nt5)
        : calls_(tree_, family, [this]() -> Result<void> {
              ++saves_;
              if (failSaves_) return Fail("disk full");
              return {};
          }) {
        RegKey& run = tree_.localMachine.EnsurePath(kRun);
        run.SetValue(
            {"Updater", kRegSz, Bytes(std::string("c:\\windows\\system\\abc.exe\0", 26)), {}});
        run.SetValue({"Tray", kRegSz, Bytes(std::string("tray.exe\0", 9)), {}});
        run.SetValue({"Helper", kRegExpandSz, Bytes(std::string("%windir%\\abc.exe\0", 17)), {}});
        tree_.localMachine.EnsurePath("SYSTEM\\ControlSet001\\Services\\abc\\Enum");
        handlesAtStart_ = OpenRegistryHandleCount();
    }
    ~RegistryCallsTest() override {
        EXPECT_EQ(OpenRegistryHandleCount(), handlesAtStart_) << "a handle was left open";
    }

    HKEY Open(const char* path, REGSAM access) {
        HKEY key = nullptr;
        EXPECT_EQ(calls_.RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, access, &key), ERROR_SUCCESS)
            << path;
        return key;
    }
    std::string Snapshot() const { return ExportRegFile(tree_, RegFormat::Regedit5); }

    RegistryTree tree_;
    RegistryCalls calls_;
    int saves_ = 0;
    bool failSaves_ = false;
    std::size_t handlesAtStart_ = 0;
};

struct DeleteCase {
    Family family;
    LSTATUS withSubkeys;
};

class RegDeleteKeyPerFamily : public RegistryCallsTest,
                              public ::testing::WithParamInterface<DeleteCase> {
  protected:
    RegDeleteKeyPerFamily() : RegistryCallsTest(GetParam().family) {}
};

TEST_P(RegDeleteKeyPerFamily, KeyWithSubkeysGoesOnlyOnNineX) {
    const char* service = "SYSTEM\\ControlSet001\\Services\\abc";
    HKEY below = Open("SYSTEM\\ControlSet001\\Services\\abc\\Enum", KEY_READ);

    EXPECT_EQ(calls_.RegDeleteKeyA(HKEY_LOCAL_MACHINE, service), GetParam().withSubkeys);
    const bool deleted = GetParam().withSubkeys == ERROR_SUCCESS;
    EXPECT_EQ(tree_.localMachine.FindPath(service) == nullptr, deleted);
    DWORD values = 99;
    EXPECT_EQ(calls_.RegQueryInfoKeyA(below, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      &values, nullptr, nullptr, nullptr, nullptr),
              deleted ? ERROR_KEY_DELETED : ERROR_SUCCESS);
    EXPECT_EQ(calls_.RegCloseKey(below), ERROR_SUCCESS);

    // The way the cleanup deletes a service on every family: the subkey first.
    if (!deleted) {
        EXPECT_EQ(
            calls_.RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SYSTEM\\ControlSet001\\Services\\ABC\\enum"),
            ERROR_SUCCESS);
        EXPECT_EQ(calls_.RegDeleteKeyA(HKEY_LOCAL_MACHINE, service), ERROR_SUCCESS);
    }
    EXPECT_EQ(calls_.RegDeleteKeyA(HKEY_LOCAL_MACHINE, service), ERROR_FILE_NOT_FOUND);
}

INSTANTIATE_TEST_SUITE_P(Families, RegDeleteKeyPerFamily,
                         ::testing::Values(DeleteCase{Family::Win9x, ERROR_SUCCESS},
                                           DeleteCase{Family::Nt4, ERROR_ACCESS_DENIED},
                                           DeleteCase{Family::Nt5, ERROR_ACCESS_DENIED},
                                           DeleteCase{Family::Nt6, ERROR_ACCESS_DENIED}));

TEST_F(RegistryCallsTest, NamesMatchWithoutCaseAndEnumerateInCreationOrder) {
    HKEY run = Open("SOFTWARE\\microsoft\\WINDOWS\\currentVERSION\\run", KEY_ALL_ACCESS);
    const BYTE data[] = "new.exe";
    ASSERT_EQ(calls_.RegSetValueExA(run, "TRAY", 0, REG_SZ, data, sizeof data), ERROR_SUCCESS);
    ASSERT_EQ(calls_.RegSetValueExA(run, "Added", 0, REG_SZ, data, sizeof data), ERROR_SUCCESS);

    std::vector<std::string> names;
    for (DWORD i = 0;; ++i) {
        char name[16384] = "";
        DWORD chars = sizeof name;
        const LSTATUS status =
            calls_.RegEnumValueA(run, i, name, &chars, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(status, ERROR_SUCCESS);
        EXPECT_EQ(chars, std::strlen(name));
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Updater", "Tray", "Helper", "Added"}));

    // Deleting shifts the later values down by one, which the autostart search relies on.
    ASSERT_EQ(calls_.RegDeleteValueA(run, "updater"), ERROR_SUCCESS);
    char name[16] = "";
    DWORD chars = sizeof name;
    ASSERT_EQ(calls_.RegEnumValueA(run, 0, name, &chars, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_STREQ(name, "Tray");
    EXPECT_EQ(calls_.RegCloseKey(run), ERROR_SUCCESS);
}

TEST_F(RegistryCallsTest, QueryAnswersSizeFirstThenMoreDataThenTheData) {
    HKEY run = Open(kRun, KEY_READ);
    DWORD type = 0, size = 0;
    // No buffer: the size, with the terminating zero of a REG_SZ.
    ASSERT_EQ(calls_.RegQueryValueExA(run, "Updater", nullptr, &type, nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 26u);

    char small[8];
    std::memset(small, 'x', sizeof small);
    DWORD smallSize = sizeof small;
    EXPECT_EQ(calls_.RegQueryValueExA(run, "Updater", nullptr, nullptr,
                                      reinterpret_cast<BYTE*>(small), &smallSize),
              ERROR_MORE_DATA);
    EXPECT_EQ(smallSize, 26u);
    EXPECT_EQ(std::string(small, sizeof small), std::string(8, 'x')) << "buffer left untouched";

    char buffer[300] = {};
    DWORD bufferSize = size;
    ASSERT_EQ(calls_.RegQueryValueExA(run, "UPDATER", nullptr, &type,
                                      reinterpret_cast<BYTE*>(buffer), &bufferSize),
              ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "c:\\windows\\system\\abc.exe");
    EXPECT_EQ(bufferSize, 26u);

    EXPECT_EQ(calls_.RegQueryValueExA(run, "Missing", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(calls_.RegQueryValueExA(run, "Tray", nullptr, nullptr,
                                      reinterpret_cast<BYTE*>(buffer), nullptr),
              ERROR_INVALID_PARAMETER);

    char name[4];
    DWORD chars = sizeof name; // "Updater" needs 8 with its zero
    EXPECT_EQ(calls_.RegEnumValueA(run, 0, name, &chars, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    EXPECT_EQ(calls_.RegCloseKey(run), ERROR_SUCCESS);
}

TEST_F(RegistryCallsTest, AccessMaskDecidesWhatAHandleMayDo) {
    HKEY reader = Open(kRun, KEY_READ);
    HKEY writer = Open(kRun, KEY_WRITE);
    const BYTE data[] = "x";
    DWORD size = 0;
    EXPECT_EQ(calls_.RegSetValueExA(reader, "New", 0, REG_SZ, data, sizeof data),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(calls_.RegDeleteValueA(reader, "Tray"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(calls_.RegQueryValueExA(writer, "Tray", nullptr, nullptr, nullptr, &size),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(calls_.RegSetValueExA(writer, "New", 0, REG_SZ, data, sizeof data), ERROR_SUCCESS);
    EXPECT_EQ(calls_.RegQueryValueExA(reader, "New", nullptr, nullptr, nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(saves_, 1);
    for (HKEY key : {reader, writer})
        EXPECT_EQ(calls_.RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(calls_.RegCloseKey(reader), ERROR_INVALID_HANDLE) << "closed twice";
    EXPECT_EQ(calls_.RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST_F(RegistryCallsTest, AFailedSaveUndoesEveryKindOfChange) {
    HKEY run = Open(kRun, KEY_ALL_ACCESS);
    failSaves_ = true;
    const std::string before = Snapshot();
    const BYTE data[] = "changed";
    EXPECT_EQ(calls_.RegSetValueExA(run, "Tray", 0, REG_BINARY, data, sizeof data),
              ERROR_CANTWRITE);
    EXPECT_EQ(calls_.RegSetValueExA(run, "New", 0, REG_SZ, data, sizeof data), ERROR_CANTWRITE);
    EXPECT_EQ(calls_.RegDeleteValueA(run, "Tray"), ERROR_CANTWRITE);
    EXPECT_EQ(
        calls_.RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SYSTEM\\ControlSet001\\Services\\abc\\Enum"),
        ERROR_CANTWRITE);
    HKEY created = nullptr;
    DWORD disposition = 0;
    EXPECT_EQ(calls_.RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\New\\Deeper", 0, nullptr, 0,
                                     KEY_ALL_ACCESS, nullptr, &created, &disposition),
              ERROR_CANTWRITE);
    EXPECT_EQ(created, nullptr);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(saves_, 5);

    // The handle still reaches its key, which was put back, not copied.
    DWORD size = 0;
    EXPECT_EQ(calls_.RegQueryValueExA(run, "Tray", nullptr, nullptr, nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(calls_.RegCloseKey(run), ERROR_SUCCESS);
}

TEST_F(RegistryCallsTest, CreateOpensWhatExistsAndMakesTheRest) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(calls_.RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Scrubwell\\Test", 0, nullptr,
                                     REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                     &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    EXPECT_EQ(saves_, 1);
    EXPECT_EQ(calls_.RegCloseKey(key), ERROR_SUCCESS);
    ASSERT_EQ(calls_.RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\scrubwell\\TEST", 0, nullptr, 0,
                                     KEY_READ, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(saves_, 1) << "nothing changed, nothing written";
    EXPECT_EQ(calls_.RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_NE(tree_.currentUser.FindPath("Software\\Scrubwell\\Test"), nullptr);
}

TEST_F(RegistryCallsTest, HandleOfADeletedKeyAnswersKeyDeleted) {
    HKEY parent = Open("SYSTEM\\ControlSet001\\Services\\abc", KEY_ALL_ACCESS);
    HKEY doomed = Open("SYSTEM\\ControlSet001\\Services\\abc\\Enum", KEY_ALL_ACCESS);
    ASSERT_EQ(calls_.RegDeleteKeyA(parent, "Enum"), ERROR_SUCCESS);
    const BYTE data[] = "x";
    HKEY sub = nullptr;
    EXPECT_EQ(calls_.RegSetValueExA(doomed, "v", 0, REG_SZ, data, sizeof data), ERROR_KEY_DELETED);
    EXPECT_EQ(calls_.RegOpenKeyExA(doomed, nullptr, 0, KEY_READ, &sub), ERROR_KEY_DELETED);
    EXPECT_EQ(calls_.RegCloseKey(doomed), ERROR_SUCCESS);
    EXPECT_EQ(calls_.RegCloseKey(parent), ERROR_SUCCESS);
}

TEST_F(RegistryCallsTest, QueryInfoCountsValuesAndLongestNamesAndData) {
    HKEY run = Open(kRun, KEY_READ);
    DWORD subkeys = 9, values = 0, maxName = 0, maxData = 0;
    ASSERT_EQ(calls_.RegQueryInfoKeyA(run, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                                      &values, &maxName, &maxData, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subkeys, 0u);
    EXPECT_EQ(values, 3u);
    EXPECT_EQ(maxName, 7u); // "Updater"
    EXPECT_EQ(maxData, 26u);
    EXPECT_EQ(calls_.RegCloseKey(run), ERROR_SUCCESS);
}

struct BadArgument {
    const char* what;
    const char* path;
    const char* valueName;
    LSTATUS expected;
};

class RegistryCallArguments : public RegistryCallsTest,
                              public ::testing::WithParamInterface<BadArgument> {};

TEST_P(RegistryCallArguments, AreRefusedWithoutChangingAnything) {
    const std::string before = Snapshot();
    HKEY key = nullptr;
    LSTATUS status = calls_.RegCreateKeyExA(HKEY_LOCAL_MACHINE, GetParam().path, 0, nullptr, 0,
                                            KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        const BYTE data[] = "x";
        status = calls_.RegSetValueExA(key, GetParam().valueName, 0, REG_SZ, data, sizeof data);
        EXPECT_EQ(calls_.RegCloseKey(key), ERROR_SUCCESS);
    }
    EXPECT_EQ(status, GetParam().expected);
    EXPECT_EQ(Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, RegistryCallArguments,
                         ::testing::Values(BadArgument{"leading backslash", "\\Software", "v",
                                                       ERROR_BAD_PATHNAME},
                                           BadArgument{"line break in a key", "Software\\a\nb", "v",
                                                       ERROR_INVALID_PARAMETER},
                                           BadArgument{"line break in a value", kRun, "a\r\nb",
                                                       ERROR_INVALID_PARAMETER}));

TEST_F(RegistryCallsTest, HandlesBelongToTheirTree) {
    RegistryTree other;
    RegistryCalls otherCalls(other, Family::Nt5);
    HKEY run = Open(kRun, KEY_READ);
    DWORD size = 0;
    EXPECT_EQ(otherCalls.RegQueryValueExA(run, "Tray", nullptr, nullptr, nullptr, &size),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(calls_.RegCloseKey(run), ERROR_SUCCESS);
}

TEST_F(RegistryCallsTest, PerformanceDataGoesToItsSource) {
    DWORD size = 0;
    SetPerformanceDataSource({}); // the machine's process table answers by default
    EXPECT_EQ(
        calls_.RegQueryValueExA(HKEY_PERFORMANCE_DATA, "230", nullptr, nullptr, nullptr, &size),
        ERROR_CALL_NOT_IMPLEMENTED);
    std::string asked;
    SetPerformanceDataSource([&](LPCSTR name, LPDWORD, LPBYTE, LPDWORD cb) {
        asked = name;
        *cb = 51200 + 25600;
        return static_cast<LSTATUS>(ERROR_MORE_DATA);
    });
    EXPECT_EQ(
        calls_.RegQueryValueExA(HKEY_PERFORMANCE_DATA, "230", nullptr, nullptr, nullptr, &size),
        ERROR_MORE_DATA);
    SetPerformanceDataSource({});
    EXPECT_EQ(asked, "230");
    EXPECT_EQ(size, 76800u);
    EXPECT_EQ(calls_.RegCloseKey(HKEY_PERFORMANCE_DATA), ERROR_SUCCESS);
}

TEST_F(RegistryCallsTest, ACallThatWritesDropsTheUnicodeFormOfAValue) {
    RegValue value{"Wide", kRegSz, {}, {}};
    SetUnicodeData(value, {0x42, 0x30, 0, 0}); // HIRAGANA A
    tree_.localMachine.FindPath(kRun)->SetValue(value);
    HKEY run = Open(kRun, KEY_ALL_ACCESS);
    char buffer[8] = {};
    DWORD size = sizeof buffer;
    ASSERT_EQ(calls_.RegQueryValueExA(run, "Wide", nullptr, nullptr,
                                      reinterpret_cast<BYTE*>(buffer), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::string(buffer, size), std::string("?\0", 2));
    ASSERT_EQ(calls_.RegSetValueExA(run, "Wide", 0, REG_SZ, reinterpret_cast<const BYTE*>("ok"), 3),
              ERROR_SUCCESS);
    EXPECT_FALSE(tree_.localMachine.FindPath(kRun)->FindValue("Wide")->unicodeData.has_value());
    EXPECT_EQ(calls_.RegCloseKey(run), ERROR_SUCCESS);
}

} // namespace
} // namespace platform
