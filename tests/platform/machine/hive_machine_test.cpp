// A machine whose registry is kept in hive files on its drive, as an attached installation's
// is (machine.json's checks of the hives are in load_test.cpp): the calls write through into the hives (hivexget reads what
// they wrote), a write that fails leaves the hive as it was, and the next start is Windows'.
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/win_files.h"
#include "platform/machine/boot.h"
#include "platform/machine/builder.h"
#include "platform/machine/machine_json.h"
#include "platform/registry/win_registry.h"
#include "platform/support/write_faults.h"
#include "tests/platform/machine/folder_snapshot.h"
#include "tests/platform/registry/hive_test_util.h"

namespace platform {
namespace {

using namespace win;
using testing::CommandOutput;
using testing::MakeHive;
using testing::Quoted;
using testing::ReadText;

// Guest folder that holds the SOFTWARE and SYSTEM hives. The trailing backslash lets a hive's file
// name be appended directly, as in kConfig + "software".
constexpr const char* kConfig = "C:\\WINDOWS\\system32\\config\\";
// The Run key as the program sees it under HKEY_LOCAL_MACHINE. Inside the software hive the same
// key has no SOFTWARE prefix, and that shorter path is the one HiveGet is given.
constexpr const char* kRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// Builds a REG_SZ value. The terminating NUL is pushed into the data so the stored bytes include
// it; for example, "ab" is stored as three bytes.
RegValue Text(std::string name, std::string text) {
    text.push_back('\0');
    return {std::move(name), kRegSz, {text.begin(), text.end()}, {}};
}

// A machine with the three hives of an installation in C:\WINDOWS\system32\config.
BuiltMachine HiveMachine() {
    // The drive holds only the config folder and the file the Run value names. The hive files are
    // written into the host folder afterwards.
    BuiltMachine built = MachineBuilder()
                             .Folder("C:\\WINDOWS\\system32\\config")
                             .File("C:\\WINDOWS\\system32\\evil.exe", "MZ")
                             .Build();
    RegKey software;
    RegKey& run = software.EnsurePath("Microsoft\\Windows\\CurrentVersion\\Run");
    run.SetValue(Text("evil", "C:\\WINDOWS\\system32\\evil.exe"));
    run.SetValue(Text("tray", "C:\\WINDOWS\\tray.exe"));
    RegKey system;
    // Select\Current is the DWORD 2 in little-endian bytes, which makes ControlSet002 the current
    // set. The second test expects its pending operation in that set.
    system.EnsurePath("Select").SetValue({"Current", kRegDword, {2, 0, 0, 0}, {}});
    // Both control sets get a Session Manager key, so the second test can check that only the
    // current one changed.
    system.EnsurePath("ControlSet001\\Control\\Session Manager");
    system.EnsurePath("ControlSet002\\Control\\Session Manager");
    MakeHive(built.Host(std::string(kConfig) + "software"), software);
    MakeHive(built.Host(std::string(kConfig) + "system"), system);
    MakeHive(built.Host("C:\\WINDOWS\\NTUSER.DAT"), RegKey());
    // Records which registry root each hive file backs and marks the machine attached. The second
    // test relies on attached for BootMachine's refusal.
    const Result<void> updated = built->Update([](MachineConfig& c) {
        c.hives = {{"HKEY_LOCAL_MACHINE\\SOFTWARE", std::string(kConfig) + "software"},
                   {"HKEY_LOCAL_MACHINE\\SYSTEM", std::string(kConfig) + "system"},
                   {"HKEY_CURRENT_USER", "C:\\WINDOWS\\NTUSER.DAT"}};
        c.attached = true;
    });
    // EXPECT rather than ASSERT, because googletest's fatal assertions cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(updated.ok()) << updated.error();
    return built;
}

// Runs hivexget on the host copy of a hive in the config folder, with stderr merged into the
// output. A missing value therefore comes back as some error text rather than as the value. The
// key and value are put in single quotes for the shell.
std::string HiveGet(const BuiltMachine& built, const std::string& hive, const std::string& key,
                    const std::string& value) {
    return CommandOutput("hivexget " + Quoted(built.Host(std::string(kConfig) + hive)) + " '" +
                         key + "' '" + value + "' 2>&1");
}

// The machine loaded again from its folder (its hives read), current until the test ends.
class LoadedAsCurrent {
  public:
    // Reload reads the machine again from its folder, hives included. Only a successful load is
    // made current. The tests then ASSERT that a current machine exists, since this constructor
    // can only EXPECT.
    explicit LoadedAsCurrent(const BuiltMachine& built) {
        auto loaded = built.Reload();
        if (loaded) SetCurrentMachine(std::move(*loaded));
        EXPECT_TRUE(loaded) << loaded.error();
    }
    // Clears the current machine so that no later test makes its calls against this one.
    ~LoadedAsCurrent() { SetCurrentMachine(nullptr); }
};

TEST(HiveMachine, TheCallsWriteIntoTheHivesAndTheRestStaysInRegistryReg) {
    BuiltMachine built = HiveMachine();
    const LoadedAsCurrent current(built);
    ASSERT_NE(CurrentMachineOrNull(), nullptr);
    HKEY run = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRun, 0, KEY_ALL_ACCESS, &run), ERROR_SUCCESS);
    // hivexget prints the value followed by a newline, hence the trailing \n.
    EXPECT_EQ(HiveGet(built, "software", "Microsoft\\Windows\\CurrentVersion\\Run", "evil"),
              "C:\\WINDOWS\\system32\\evil.exe\n");
    // The hive as it was before the first write. The check below finds this exact text in
    // backups/software.
    const std::string original = ReadText(built.Host(std::string(kConfig) + "software"));
    // Deleting through the API writes through to the host hive file, so hivexget no longer prints
    // the old data.
    ASSERT_EQ(RegDeleteValueA(run, "evil"), ERROR_SUCCESS);
    EXPECT_NE(HiveGet(built, "software", "Microsoft\\Windows\\CurrentVersion\\Run", "evil"),
              "C:\\WINDOWS\\system32\\evil.exe\n");
    EXPECT_EQ(HiveGet(built, "software", "Microsoft\\Windows\\CurrentVersion\\Run", "tray"),
              "C:\\WINDOWS\\tray.exe\n");
    // The first write leaves a copy of the unchanged hive in the machine folder's backups folder.
    EXPECT_EQ(ReadText(built.folder() / "backups" / "software"), original);

    // A write the disk refuses: the call fails, the hive file and memory stay as they were.
    const std::string written = ReadText(built.Host(std::string(kConfig) + "software"));
    {
        // Any write to a file named software fails as if the disk were full while this fault is in
        // scope. The braces end the fault before the checks below.
        ScopedWriteFault fault({WriteFaultKind::DiskFull, "software", 0, 100});
        EXPECT_EQ(RegDeleteValueA(run, "tray"), ERROR_CANTWRITE);
    }
    // The hive file is byte for byte what it was, and the query below shows that the in-memory
    // value was not removed either.
    EXPECT_EQ(ReadText(built.Host(std::string(kConfig) + "software")), written);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(run, "tray", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(run), ERROR_SUCCESS);

    HKEY hardware = nullptr;
    // No hive backs HARDWARE, so this key has to be written to registry.reg.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &hardware, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(hardware), ERROR_SUCCESS);
    const std::string reg = ReadText(built.folder() / kRegistryFile);
    // registry.reg is UTF-16LE text, so names are searched with a NUL after each character. The
    // eight letters of HARDWARE take 8 + 7 = 15 bytes when the final NUL is left out.
    EXPECT_NE(reg.find(std::string("H\0A\0R\0D\0W\0A\0R\0E", 15)), std::string::npos);
    // "Run]" takes 7 bytes in the same form. A key header ending in Run would mean that hive keys
    // had been copied into registry.reg.
    EXPECT_EQ(reg.find(std::string("R\0u\0n\0]", 7)), std::string::npos) << "hive keys stay out";
}

TEST(HiveMachine, ARemovalAtTheNextStartGoesIntoTheSystemHiveForWindows) {
    BuiltMachine built = HiveMachine();
    const LoadedAsCurrent current(built);
    ASSERT_NE(CurrentMachineOrNull(), nullptr);
    // With no target and MOVEFILE_DELAY_UNTIL_REBOOT, the file is not deleted now. Instead a
    // deletion is recorded for the next start.
    ASSERT_TRUE(MoveFileExA("C:\\WINDOWS\\system32\\evil.exe", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
    // Select\Current is 2: the operation is in ControlSet002, as a UTF-16 multi-string.
    const std::string listed = CommandOutput(
        "printf 'cd ControlSet002\\\\Control\\\\Session Manager\\nlsval\\n' | hivexsh " +
        Quoted(built.Host(std::string(kConfig) + "system")));
    // Compared as text in the form hivexsh's lsval prints a multi-string value, hex(7) followed by
    // its bytes. This checks the beginning of the value.
    const std::string expected = "\"PendingFileRenameOperations\"=hex(7):" +
                                 std::string("5c,00,3f,00,3f,00,5c,00,43,00,3a,00,5c,00,57,00,49,00");
    EXPECT_NE(listed.find(expected), std::string::npos) << listed;
    EXPECT_NE(listed.find("2e,00,65,00,78,00,65,00,00,00,00,00,00,00\n"), std::string::npos)
        << "the path, an empty target and the list's end: " << listed;
    // Given only a key, hivexget lists that key's values. Empty output means ControlSet001's
    // Session Manager got nothing.
    EXPECT_EQ(CommandOutput("hivexget " + Quoted(built.Host(std::string(kConfig) + "system")) +
                            " 'ControlSet001\\Control\\Session Manager'"),
              "") << "the other control set is untouched";

    // BootMachine refuses an attached machine and says why, so the recorded operation stays in the
    // hive for Windows to run.
    auto booted = BootMachine(CurrentMachine());
    ASSERT_FALSE(booted.ok());
    EXPECT_NE(booted.error().find("attached"), std::string::npos) << booted.error();
}

} // namespace
} // namespace platform
