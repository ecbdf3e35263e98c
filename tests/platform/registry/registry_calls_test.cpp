/*
 * Drives RegistryCalls, the A-style registry calls over a RegistryTree, through a fixture that
 * seeds a Run key with three values, a service key with an Enum subkey, and SYSTEM\Select\Current.
 * Each call that changes the tree then calls the save step the fixture passes in. That step counts
 * its calls and can be made to fail, and on the Hive backend it writes the SOFTWARE, SYSTEM and
 * user hive files. Most tests run on both backends, and one suite varies the Windows family for
 * key deletion. The fixture's destructor checks that every handle was closed and, with hives, that
 * each file reads back equal to its key.
 */
#include "platform/registry/hive_set.h"
#include "platform/registry/performance_data.h"
#include "platform/registry/reg_file.h"
#include "platform/registry/registry_calls.h"
#include "platform/registry/win_registry.h"
#include "tests/platform/registry/hive_test_util.h"
#include "tests/platform/registry/registry_test_util.h"

#include <cstring>
#include <gtest/gtest.h>

namespace platform {
namespace {

using namespace win;
using testing::Bytes;
using testing::MakeHive;
using testing::ScratchFolder;

constexpr const char* kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Where the tree is kept: in memory (what registry.reg is written from), or in hive files
// for HKEY_LOCAL_MACHINE\SOFTWARE, HKEY_LOCAL_MACHINE\SYSTEM and HKEY_CURRENT_USER, read
// back before the test and written by every save.
enum class Backend { RegFile, Hive };

// Gives instantiated tests readable suffixes, Hive or RegFile, instead of indices.
std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Hive ? "Hive" : "RegFile";
}

// A tree with the autostart key and a service, the calls over it, and a save step that can be
// told to fail. Every test must close what it opens.
class RegistryCallsTest : public ::testing::Test {
  protected:
    explicit RegistryCallsTest(Family family = Family::Nt5, Backend backend = Backend::RegFile)
        : calls_(tree_, family, [this]() -> Result<void> {
              ++saves_;
              if (failSaves_) return Fail("disk full");
              if (hived_) return hives_.Save(tree_, folder_ / "backups", Durability::Scratch);
              return {};
          }) {
        RegKey& run = tree_.localMachine.EnsurePath(kRun);
        run.SetValue(
            {"Updater", kRegSz, Bytes(std::string("c:\\windows\\system\\abc.exe\0", 26)), {}});
        run.SetValue({"Tray", kRegSz, Bytes(std::string("tray.exe\0", 9)), {}});
        run.SetValue({"Helper", kRegExpandSz, Bytes(std::string("%windir%\\abc.exe\0", 17)), {}});
        tree_.localMachine.EnsurePath("SYSTEM\\ControlSet001\\Services\\abc\\Enum");
        tree_.localMachine.EnsurePath("SYSTEM\\Select").SetValue({"Current", kRegDword, {1, 0, 0, 0}, {}});
        // The hive files are made only after seeding, so they start with the tree's content.
        if (backend == Backend::Hive) KeepInHives();
        // The count is taken after setup, so only handles a test opens and leaves open trip the
        // destructor's check.
        handlesAtStart_ = OpenRegistryHandleCount();
    }
    ~RegistryCallsTest() override {
        EXPECT_EQ(OpenRegistryHandleCount(), handlesAtStart_) << "a handle was left open";
        // The files hold exactly what the calls see.
        for (const auto& [key, file] : Hives()) {
            auto held = ReadHive(folder_ / file, key->name());
            EXPECT_TRUE(held.ok() && SameContent(*held, *key))
                << file << " differs from the tree " << (held.ok() ? "" : held.error());
        }
    }

    std::vector<std::pair<const RegKey*, std::string>> Hives() const {
        if (!hived_) return {};
        return {{tree_.localMachine.FindSubkey("SOFTWARE"), "software"},
                {tree_.localMachine.FindSubkey("SYSTEM"), "system"},
                {&tree_.currentUser, "NTUSER.DAT"}};
    }

    // Writes the tree's three keys into hive files made from `minimal` and mounts them.
    void KeepInHives() {
        // Pairs each mount point with the seeded key it is made from. SOFTWARE finds the seeded
        // Software key because names match without case.
        const std::pair<const char*, const RegKey*> keys[] = {
            {"HKEY_LOCAL_MACHINE\\SOFTWARE", tree_.localMachine.FindSubkey("SOFTWARE")},
            {"HKEY_LOCAL_MACHINE\\SYSTEM", tree_.localMachine.FindSubkey("SYSTEM")},
            {"HKEY_CURRENT_USER", &tree_.currentUser}};
        const char* files[] = {"software", "system", "NTUSER.DAT"};
        // All three files are written before any is mounted. If a mount fails, the ASSERT returns
        // before hived_ is set, so the destructor skips the file check.
        for (int i = 0; i < 3; ++i) MakeHive(folder_ / files[i], *keys[i].second);
        for (int i = 0; i < 3; ++i) {
            const Result<void> mounted = hives_.Mount(tree_, keys[i].first, folder_ / files[i]);
            ASSERT_TRUE(mounted.ok()) << mounted.error();
        }
        hived_ = true;
    }

    // Opens a path under HKEY_LOCAL_MACHINE. If the call fails, the test fails but still gets the
    // null handle back.
    HKEY Open(const char* path, REGSAM access) {
        HKEY key = nullptr;
        EXPECT_EQ(calls_.RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, access, &key), ERROR_SUCCESS)
            << path;
        return key;
    }
    // The whole tree as 5.00 text, used to show that a call changed nothing.
    std::string Snapshot() const { return ExportRegFile(tree_, RegFormat::Regedit5); }

    ScratchFolder folder_;
    RegistryTree tree_;
    HiveSet hives_;
    bool hived_ = false;
    // Declared after tree_ and hives_, so both are built before calls_ is made around them.
    RegistryCalls calls_;
    int saves_ = 0;
    bool failSaves_ = false;
    std::size_t handlesAtStart_ = 0;
};

// The family to emulate, and the status RegDeleteKeyA must give for a key that still has a subkey.
struct DeleteCase {
    Family family;
    LSTATUS withSubkeys;
};

// Every test of the calls runs on both backends.
class OnBothBackends : public RegistryCallsTest, public ::testing::WithParamInterface<Backend> {
  protected:
    OnBothBackends() : RegistryCallsTest(Family::Nt5, GetParam()) {}
};
INSTANTIATE_TEST_SUITE_P(Backends, OnBothBackends,
                         ::testing::Values(Backend::RegFile, Backend::Hive), BackendName);

class RegDeleteKeyPerFamily
    : public RegistryCallsTest,
      public ::testing::WithParamInterface<std::tuple<DeleteCase, Backend>> {
  protected:
    RegDeleteKeyPerFamily()
        : RegistryCallsTest(std::get<0>(GetParam()).family, std::get<1>(GetParam())) {}
    LSTATUS WithSubkeys() const { return std::get<0>(GetParam()).withSubkeys; }
};

TEST_P(RegDeleteKeyPerFamily, KeyWithSubkeysGoesOnlyOnNineX) {
    const char* service = "SYSTEM\\ControlSet001\\Services\\abc";
    // An open handle below the key shows what a deletion does to handles of its subkeys.
    HKEY below = Open("SYSTEM\\ControlSet001\\Services\\abc\\Enum", KEY_READ);

    EXPECT_EQ(calls_.RegDeleteKeyA(HKEY_LOCAL_MACHINE, service), WithSubkeys());
    const bool deleted = WithSubkeys() == ERROR_SUCCESS;
    EXPECT_EQ(tree_.localMachine.FindPath(service) == nullptr, deleted);
    DWORD values = 99;
    // On Win9x, Enum goes with its parent and its handle answers ERROR_KEY_DELETED. On NT the key
    // stays and the query succeeds.
    EXPECT_EQ(calls_.RegQueryInfoKeyA(below, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      &values, nullptr, nullptr, nullptr, nullptr),
              deleted ? ERROR_KEY_DELETED : ERROR_SUCCESS);
    EXPECT_EQ(calls_.RegCloseKey(below), ERROR_SUCCESS);

    // The way the cleanup deletes a service on every family: the subkey first.
    if (!deleted) {
        // Names match without case, so ABC\enum deletes the Enum key.
        EXPECT_EQ(
            calls_.RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SYSTEM\\ControlSet001\\Services\\ABC\\enum"),
            ERROR_SUCCESS);
        EXPECT_EQ(calls_.RegDeleteKeyA(HKEY_LOCAL_MACHINE, service), ERROR_SUCCESS);
    }
    // Either way the key is gone now, so another delete finds nothing.
    EXPECT_EQ(calls_.RegDeleteKeyA(HKEY_LOCAL_MACHINE, service), ERROR_FILE_NOT_FOUND);
}

INSTANTIATE_TEST_SUITE_P(Families, RegDeleteKeyPerFamily,
                         ::testing::Combine(::testing::Values(DeleteCase{Family::Win9x, ERROR_SUCCESS},
                                                              DeleteCase{Family::Nt4, ERROR_ACCESS_DENIED},
                                                              DeleteCase{Family::Nt5, ERROR_ACCESS_DENIED},
                                                              DeleteCase{Family::Nt6, ERROR_ACCESS_DENIED}),
                                            ::testing::Values(Backend::RegFile, Backend::Hive)));

TEST_P(OnBothBackends, NamesMatchWithoutCaseAndEnumerateInCreationOrder) {
    HKEY run = Open("SOFTWARE\\microsoft\\WINDOWS\\currentVERSION\\run", KEY_ALL_ACCESS);
    const BYTE data[] = "new.exe";
    // Setting TRAY replaces Tray in place: the listing keeps the first spelling and position,
    // while Added goes to the end.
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
        // The returned count excludes the terminating zero.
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

TEST_P(OnBothBackends, QueryAnswersSizeFirstThenMoreDataThenTheData) {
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
    // The too-small call reports the full 26 bytes needed and writes nothing into the buffer.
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
    // A buffer without a size pointer is refused.
    EXPECT_EQ(calls_.RegQueryValueExA(run, "Tray", nullptr, nullptr,
                                      reinterpret_cast<BYTE*>(buffer), nullptr),
              ERROR_INVALID_PARAMETER);

    char name[4];
    DWORD chars = sizeof name; // "Updater" needs 8 with its zero
    EXPECT_EQ(calls_.RegEnumValueA(run, 0, name, &chars, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    EXPECT_EQ(calls_.RegCloseKey(run), ERROR_SUCCESS);
}

TEST_P(OnBothBackends, AccessMaskDecidesWhatAHandleMayDo) {
    HKEY reader = Open(kRun, KEY_READ);
    HKEY writer = Open(kRun, KEY_WRITE);
    const BYTE data[] = "x";
    DWORD size = 0;
    // KEY_READ allows no writes and KEY_WRITE no reads. Only the one permitted set reaches the
    // save step, so saves_ ends at 1.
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
    // A handle already closed is no longer valid, while closing a predefined root handle is
    // accepted.
    EXPECT_EQ(calls_.RegCloseKey(reader), ERROR_INVALID_HANDLE) << "closed twice";
    EXPECT_EQ(calls_.RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST_P(OnBothBackends, AFailedSaveUndoesEveryKindOfChange) {
    HKEY run = Open(kRun, KEY_ALL_ACCESS);
    // From here every change fails at the save step, and the tree is put back before the call
    // returns ERROR_CANTWRITE.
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
    // A failed create leaves the out handle null, and the snapshot shows neither New nor Deeper
    // stayed.
    EXPECT_EQ(created, nullptr);
    EXPECT_EQ(Snapshot(), before);
    // Each of the five calls reached the save step once.
    EXPECT_EQ(saves_, 5);

    // The handle still reaches its key, which was put back, not copied.
    DWORD size = 0;
    EXPECT_EQ(calls_.RegQueryValueExA(run, "Tray", nullptr, nullptr, nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(calls_.RegCloseKey(run), ERROR_SUCCESS);
}

TEST_P(OnBothBackends, CreateOpensWhatExistsAndMakesTheRest) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(calls_.RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Scrubwell\\Test", 0, nullptr,
                                     REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                     &disposition),
              ERROR_SUCCESS);
    // Creating the missing keys of the path takes a single save.
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    EXPECT_EQ(saves_, 1);
    EXPECT_EQ(calls_.RegCloseKey(key), ERROR_SUCCESS);
    // Only the letter case differs, so the existing key is opened, not made, and nothing is saved.
    ASSERT_EQ(calls_.RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\scrubwell\\TEST", 0, nullptr, 0,
                                     KEY_READ, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(saves_, 1) << "nothing changed, nothing written";
    EXPECT_EQ(calls_.RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_NE(tree_.currentUser.FindPath("Software\\Scrubwell\\Test"), nullptr);
}

TEST_P(OnBothBackends, HandleOfADeletedKeyAnswersKeyDeleted) {
    HKEY parent = Open("SYSTEM\\ControlSet001\\Services\\abc", KEY_ALL_ACCESS);
    HKEY doomed = Open("SYSTEM\\ControlSet001\\Services\\abc\\Enum", KEY_ALL_ACCESS);
    // Enum is deleted through its parent's handle by a relative name.
    ASSERT_EQ(calls_.RegDeleteKeyA(parent, "Enum"), ERROR_SUCCESS);
    const BYTE data[] = "x";
    HKEY sub = nullptr;
    EXPECT_EQ(calls_.RegSetValueExA(doomed, "v", 0, REG_SZ, data, sizeof data), ERROR_KEY_DELETED);
    // Opening with a null subkey through a deleted key's handle fails too, yet the handle can
    // still be closed.
    EXPECT_EQ(calls_.RegOpenKeyExA(doomed, nullptr, 0, KEY_READ, &sub), ERROR_KEY_DELETED);
    EXPECT_EQ(calls_.RegCloseKey(doomed), ERROR_SUCCESS);
    EXPECT_EQ(calls_.RegCloseKey(parent), ERROR_SUCCESS);
}

TEST_P(OnBothBackends, QueryInfoCountsValuesAndLongestNamesAndData) {
    HKEY run = Open(kRun, KEY_READ);
    // subkeys starts at 9 so the test can see the call set it to 0.
    DWORD subkeys = 9, values = 0, maxName = 0, maxData = 0;
    ASSERT_EQ(calls_.RegQueryInfoKeyA(run, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                                      &values, &maxName, &maxData, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subkeys, 0u);
    EXPECT_EQ(values, 3u);
    EXPECT_EQ(maxName, 7u); // "Updater"
    // maxName counts the characters of Updater without its zero. maxData is the largest data:
    // Updater's 26 bytes, against 9 and 17.
    EXPECT_EQ(maxData, 26u);
    EXPECT_EQ(calls_.RegCloseKey(run), ERROR_SUCCESS);
}

// path goes to the create and valueName to the set that follows. expected is the status of
// whichever call fails.
struct BadArgument {
    const char* what;
    const char* path;
    const char* valueName;
    LSTATUS expected;
};

class RegistryCallArguments
    : public RegistryCallsTest,
      public ::testing::WithParamInterface<std::tuple<BadArgument, Backend>> {
  protected:
    RegistryCallArguments() : RegistryCallsTest(Family::Nt5, std::get<1>(GetParam())) {}
    const BadArgument& Case() const { return std::get<0>(GetParam()); }
};

TEST_P(RegistryCallArguments, AreRefusedWithoutChangingAnything) {
    const std::string before = Snapshot();
    HKEY key = nullptr;
    LSTATUS status = calls_.RegCreateKeyExA(HKEY_LOCAL_MACHINE, Case().path, 0, nullptr, 0,
                                            KEY_ALL_ACCESS, nullptr, &key, nullptr);
    // When the path is refused the set is never tried. Otherwise the create opens or makes the
    // key, and the value name is tried.
    if (status == ERROR_SUCCESS) {
        const BYTE data[] = "x";
        status = calls_.RegSetValueExA(key, Case().valueName, 0, REG_SZ, data, sizeof data);
        EXPECT_EQ(calls_.RegCloseKey(key), ERROR_SUCCESS);
    }
    EXPECT_EQ(status, Case().expected);
    // Neither call may leave any trace in the tree.
    EXPECT_EQ(Snapshot(), before);
}

// A leading backslash is a bad path name, while a line break in a key or value name is an invalid
// parameter.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryCallArguments,
    ::testing::Combine(::testing::Values(BadArgument{"leading backslash", "\\Software", "v",
                                                     ERROR_BAD_PATHNAME},
                                         BadArgument{"line break in a key", "Software\\a\nb", "v",
                                                     ERROR_INVALID_PARAMETER},
                                         BadArgument{"line break in a value", kRun, "a\r\nb",
                                                     ERROR_INVALID_PARAMETER}),
                       ::testing::Values(Backend::RegFile, Backend::Hive)));

TEST_P(OnBothBackends, HandlesBelongToTheirTree) {
    RegistryTree other;
    // A second RegistryCalls over another tree, made without a save step.
    RegistryCalls otherCalls(other, Family::Nt5);
    HKEY run = Open(kRun, KEY_READ);
    DWORD size = 0;
    // A handle works only with the calls object that issued it.
    EXPECT_EQ(otherCalls.RegQueryValueExA(run, "Tray", nullptr, nullptr, nullptr, &size),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(calls_.RegCloseKey(run), ERROR_SUCCESS);
}

TEST_P(OnBothBackends, PerformanceDataGoesToItsSource) {
    DWORD size = 0;
    SetPerformanceDataSource({}); // the machine's process table answers by default
    // This fixture installs no machine, and with the default source the query answers
    // ERROR_CALL_NOT_IMPLEMENTED.
    EXPECT_EQ(
        calls_.RegQueryValueExA(HKEY_PERFORMANCE_DATA, "230", nullptr, nullptr, nullptr, &size),
        ERROR_CALL_NOT_IMPLEMENTED);
    std::string asked;
    // The installed source records the value name and reports 76800 (51200 + 25600) bytes needed.
    // The call hands both that size and ERROR_MORE_DATA back.
    SetPerformanceDataSource([&](LPCSTR name, LPDWORD, LPBYTE, LPDWORD cb) {
        asked = name;
        *cb = 51200 + 25600;
        return static_cast<LSTATUS>(ERROR_MORE_DATA);
    });
    EXPECT_EQ(
        calls_.RegQueryValueExA(HKEY_PERFORMANCE_DATA, "230", nullptr, nullptr, nullptr, &size),
        ERROR_MORE_DATA);
    // The default is restored before the checks, because the source captures the local asked by
    // reference and must not outlive the test.
    SetPerformanceDataSource({});
    EXPECT_EQ(asked, "230");
    EXPECT_EQ(size, 76800u);
    EXPECT_EQ(calls_.RegCloseKey(HKEY_PERFORMANCE_DATA), ERROR_SUCCESS);
}

TEST_P(OnBothBackends, ACallThatWritesDropsTheUnicodeFormOfAValue) {
    RegValue value{"Wide", kRegSz, {}, {}};
    // Puts the UTF-16LE bytes of one character the code page lacks beside the empty data.
    SetUnicodeData(value, {0x42, 0x30, 0, 0}); // HIRAGANA A
    tree_.localMachine.FindPath(kRun)->SetValue(value);
    HKEY run = Open(kRun, KEY_ALL_ACCESS);
    char buffer[8] = {};
    DWORD size = sizeof buffer;
    ASSERT_EQ(calls_.RegQueryValueExA(run, "Wide", nullptr, nullptr,
                                      reinterpret_cast<BYTE*>(buffer), &size),
              ERROR_SUCCESS);
    // The A call sees one '?' and its zero: two bytes.
    EXPECT_EQ(std::string(buffer, size), std::string("?\0", 2));
    ASSERT_EQ(calls_.RegSetValueExA(run, "Wide", 0, REG_SZ, reinterpret_cast<const BYTE*>("ok"), 3),
              ERROR_SUCCESS);
    // A write through the A calls replaces the data and drops the Unicode form, so the old
    // character cannot return on export.
    EXPECT_FALSE(tree_.localMachine.FindPath(kRun)->FindValue("Wide")->unicodeData.has_value());
    EXPECT_EQ(calls_.RegCloseKey(run), ERROR_SUCCESS);
}

TEST_P(OnBothBackends, CurrentControlSetIsTheOneSelectCurrentNames) {
    HKEY system = Open("SYSTEM", KEY_ALL_ACCESS);
    HKEY created = nullptr;
    // Select\Current is 1, so CurrentControlSet resolves to ControlSet001 and the new keys are
    // made there. No key named CurrentControlSet is created.
    ASSERT_EQ(calls_.RegCreateKeyExA(system, "CurrentControlSet\\Control\\Session Manager", 0,
                                     nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(calls_.RegCloseKey(created), ERROR_SUCCESS);
    EXPECT_NE(tree_.localMachine.FindPath("SYSTEM\\ControlSet001\\Control\\Session Manager"), nullptr);
    EXPECT_EQ(tree_.localMachine.FindPath("SYSTEM\\CurrentControlSet"), nullptr);
    // The alias also resolves without regard to case, for open and for delete alike.
    HKEY service = Open("system\\currentcontrolset\\Services\\abc", KEY_ALL_ACCESS);
    EXPECT_EQ(calls_.RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\abc\\Enum"),
              ERROR_SUCCESS);
    EXPECT_EQ(tree_.localMachine.FindPath("SYSTEM\\ControlSet001\\Services\\abc\\Enum"), nullptr);
    for (HKEY key : {service, system}) EXPECT_EQ(calls_.RegCloseKey(key), ERROR_SUCCESS);
}

TEST_P(OnBothBackends, NamesAndDataOutsideAsciiComeBackAsTheyWent) {
    HKEY key = nullptr;
    // The key name, value name and data are code-page bytes above 127.
    ASSERT_EQ(calls_.RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Caf\xe9 \x80", 0, nullptr, 0,
                                     KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::string data("\xe9t\xe9 \xa3\0", 6);
    ASSERT_EQ(calls_.RegSetValueExA(key, "Gr\xfc\xdf", 0, REG_SZ,
                                    reinterpret_cast<const BYTE*>(data.data()), 6),
              ERROR_SUCCESS);
    char name[16] = "";
    DWORD chars = sizeof name;
    BYTE buffer[16] = {};
    DWORD size = sizeof buffer, type = 0;
    ASSERT_EQ(calls_.RegEnumValueA(key, 0, name, &chars, nullptr, &type, buffer, &size), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Gr\xfc\xdf");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size), data);
    // The tree stores names as UTF-8, so the code-page key name is found under its Unicode
    // spelling.
    EXPECT_NE(tree_.currentUser.FindPath("Software\\Caf\u00e9 \u20ac"), nullptr) << "names are UTF-8";
    EXPECT_EQ(calls_.RegCloseKey(key), ERROR_SUCCESS);
}

} // namespace
} // namespace platform
