/*
 * Drives the scrubwell-machine tool in process through Tool, against a machine folder placed under
 * a scratch machine's folder. Each test checks what the tool prints and, through Machine::Load,
 * what it left on disk. Each test begins with "new", because the fixture's folder does not exist
 * yet. Refusals are checked for status 2 and for a message on the error stream that names the
 * problem. The quarantine test also makes the loaded machine current, so that win::DeleteFileA
 * acts on it, and clears it again before the tool reads the folder.
 */
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/machine/builder.h"
#include "platform/kernel/win_files.h"
#include "platform/machine/machine_json.h"
#include "tests/platform/machine/folder_snapshot.h"
#include "tests/tools/machine_tool_run.h"

namespace tools {
namespace {

// A folder that does not exist yet, removed again at the end.
class MachineToolTest : public ::testing::Test {
  protected:
    // Only the path is set here; the folder is left for "new" to create, since "new" refuses a
    // folder that already holds something.
    void SetUp() override { dir_ = scratch_.folder() / "made"; }
    std::string Dir() const { return dir_.string(); }
    platform::BuiltMachine scratch_ = platform::MachineBuilder().Build();
    std::filesystem::path dir_;
};

TEST_F(MachineToolTest, NewMakesAMachineThatShowShows) {
    for (const char* family : {"9x", "nt4", "nt5", "nt6", "other", "undetermined"}) {
        // The folder is cleared before each family because "new" fails on a folder that is not
        // empty.
        std::filesystem::remove_all(dir_);
        ASSERT_EQ(Tool({"new", Dir(), "--family", family}).status, 0) << family;
        const ToolRun shown = Tool({"show", Dir()});
        EXPECT_EQ(shown.status, 0) << shown.err;
        EXPECT_NE(shown.out.find("family      " + std::string(family) + " ("), std::string::npos) << shown.out;
        EXPECT_NE(shown.out.find("  C:  fixed     drives/C\n"), std::string::npos) << shown.out;
        EXPECT_NE(shown.out.find("Windows Registry Editor Version 5.00\n"), std::string::npos);
        EXPECT_NE(shown.out.find("\\CurrentVersion\\RunServices]\n"), std::string::npos);
        // The registry file itself is in the 5.00 edition: UTF-16LE with a byte-order mark.
        EXPECT_EQ(platform::testing::ReadText(dir_ / platform::kRegistryFile).substr(0, 4), std::string("\xff\xfeW\0", 4));
    }
}

TEST_F(MachineToolTest, FillsAMachine) {
    ASSERT_EQ(Tool({"new", Dir()}).status, 0);
    const std::filesystem::path host = scratch_.folder() / "x.bin";
    platform::testing::WriteText(host, "MZ");
    const std::filesystem::path reg = scratch_.folder() / "run.reg";
    platform::testing::WriteText(reg, "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\ToolRun]\r\n\"x\"=\"C:\\\\x.exe\"\r\n");
    EXPECT_EQ(Tool({"put", Dir(), "C:\\Program Files\\App\\x.exe", host.string()}).status, 0);
    // The path is given by its short name and in different letter case; the tool resolves it and
    // prints the stored long path.
    const ToolRun attrib = Tool({"attrib", Dir(), "C:\\PROGRA~1\\app\\X.EXE", "+r", "+h"});
    EXPECT_EQ(attrib.status, 0) << attrib.err;
    // The file already has the archive attribute after put, so adding +r and +h lists all three.
    EXPECT_EQ(attrib.out, "readonly hidden archive  C:\\Program Files\\App\\x.exe\n");
    EXPECT_EQ(Tool({"drive", Dir(), "D", "cdrom"}).status, 0);
    EXPECT_EQ(Tool({"reg-import", Dir(), reg.string()}).status, 0);

    auto machine = platform::Machine::Load(dir_);
    ASSERT_TRUE(machine) << machine.error();
    const platform::ResolvedPath x = (*machine)->Resolve("C:\\Program Files\\App\\x.exe");
    EXPECT_EQ(platform::testing::ReadText(x.host), "MZ");
    // 0x23 is readonly 0x01 plus hidden 0x02 plus archive 0x20, the three attributes listed above.
    EXPECT_EQ((*machine)->AttributesOf(x), 0x23u);
    ASSERT_NE((*machine)->FindDrive('D'), nullptr);
    EXPECT_EQ((*machine)->FindDrive('D')->type, platform::DriveType::Cdrom);
    const platform::RegKey* run = (*machine)->registry().localMachine.FindPath("Software\\Microsoft\\Windows\\CurrentVersion\\ToolRun");
    ASSERT_NE(run, nullptr);
    EXPECT_NE(run->FindValue("x"), nullptr);
}

TEST_F(MachineToolTest, RefusesBadArgumentsAndBadMachinesWithStatusTwo) {
    ASSERT_EQ(Tool({"new", Dir()}).status, 0);
    platform::testing::WriteText(scratch_.folder() / "bad.reg", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\X]\r\n\"a\"=hex:zz\r\n");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "usage:"},
        {{"bogus"}, "unknown command \"bogus\""},
        {{"new", Dir()}, "already exists and is not empty"},
        {{"new", Dir() + "2", "--family", "nt7"}, "unknown family \"nt7\""},
        {{"drive", Dir(), "CC", "fixed"}, "not a drive letter"},
        {{"drive", Dir(), "C", "none"}, "profile.windowsDirectory"},
        {{"attrib", Dir(), "C:\\none.exe", "+r"}, "no such file"},
        {{"attrib", Dir(), "C:\\WINDOWS", "+x"}, "not an attribute change"},
        {{"reg-import", Dir(), (scratch_.folder() / "bad.reg").string()}, "bad.reg: line 4:"},
        {{"show"}, "usage: scrubwell-machine show DIR"},
        {{"show", scratch_.folder().string() + "/none"}, "not a machine folder"},
    };
    // Every case must return 2, and its message must appear in what was written to err.
    for (const Case& c : cases) {
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // Replacing machine.json with one whose profile is a number makes show fail, and the message
    // names both the file and the field.
    platform::testing::WriteText(dir_ / platform::kMachineFile, "{\"profile\": 1}");
    const ToolRun broken = Tool({"show", Dir()});
    EXPECT_EQ(broken.status, 2);
    EXPECT_NE(broken.err.find("machine.json: profile: must be an object"), std::string::npos) << broken.err;
}

// What the machine kept of two deleted files: listed, one put back (bytes and attributes), the
// other refused while a file stands at its path, then the rest purged.
TEST_F(MachineToolTest, QuarantineListsRestoresAndPurges) {
    ASSERT_EQ(Tool({"new", Dir()}).status, 0);
    const std::filesystem::path host = scratch_.folder() / "x.bin";
    // "MZ kept" is 7 bytes, which is the size column the listing regex expects for both entries.
    platform::testing::WriteText(host, "MZ kept");
    for (const char* path : {"C:\\a.exe", "C:\\Apps\\b.exe"}) ASSERT_EQ(Tool({"put", Dir(), path, host.string()}).status, 0);
    // Only b.exe is hidden, so its entry lists hidden,archive while a.exe's entry lists archive.
    ASSERT_EQ(Tool({"attrib", Dir(), "C:\\Apps\\b.exe", "+h"}).status, 0);
    {
        // Inside this block the folder is the current machine. Both files are deleted through the
        // win layer and a new file is put at C:\a.exe. The current machine is cleared before the
        // tool runs on the folder again.
        auto machine = platform::Machine::Load(dir_);
        ASSERT_TRUE(machine) << machine.error();
        platform::SetCurrentMachine(std::move(*machine));
        EXPECT_TRUE(win::DeleteFileA("C:\\a.exe"));
        EXPECT_TRUE(win::DeleteFileA("C:\\Apps\\b.exe"));
        EXPECT_TRUE(platform::CurrentMachine().PutFile("C:\\a.exe", "new"));
        platform::SetCurrentMachine(nullptr);
    }
    const ToolRun listed = Tool({"quarantine", Dir(), "list"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    // Each line holds the entry number, a UTC time, the operation, the size, the attributes, 64
    // hex digits and the machine path, separated by two spaces.
    const std::regex line(R"(\d+  \d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ  delete  7  (archive|hidden,archive)  [0-9a-f]{64}  C:\\.*\n)");
    std::istringstream lines(listed.out);
    std::vector<std::string> all;
    for (std::string l; std::getline(lines, l);) {
        // getline drops the LF, so it is added back before matching the pattern, which ends in \n.
        EXPECT_TRUE(std::regex_match(l + "\n", line)) << l;
        all.push_back(l);
    }
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[0].starts_with("1  ") && all[0].ends_with("  C:\\a.exe")) << all[0];
    EXPECT_TRUE(all[1].starts_with("2  ") && all[1].find("hidden") != std::string::npos) << all[1];

    // Entry 2 is restored and reported on out. Entry 1 is refused because a file now stands at
    // C:\a.exe, and that single refusal makes the status 2.
    const ToolRun restored = Tool({"quarantine", Dir(), "restore", "2", "1"});
    EXPECT_EQ(restored.status, 2);
    EXPECT_EQ(restored.out, "restored 2  C:\\Apps\\b.exe\n");
    EXPECT_NE(restored.err.find("C:\\a.exe: a file stands there now"), std::string::npos) << restored.err;
    auto machine = platform::Machine::Load(dir_);
    ASSERT_TRUE(machine) << machine.error();
    const platform::ResolvedPath b = (*machine)->Resolve("C:\\Apps\\b.exe");
    EXPECT_EQ(platform::testing::ReadText(b.host), "MZ kept");
    // 0x22 is hidden 0x02 plus archive 0x20, so the hidden attribute came back along with the
    // bytes.
    EXPECT_EQ((*machine)->AttributesOf(b), 0x22u);
    // The file that was put at C:\a.exe is left as it was.
    EXPECT_EQ(platform::testing::ReadText((*machine)->Resolve("C:\\a.exe").host), "new");

    ASSERT_EQ(Tool({"quarantine", Dir(), "purge"}).status, 0);
    // After purge, list prints nothing at all.
    EXPECT_EQ(Tool({"quarantine", Dir(), "list"}).out, "");
    // A missing subcommand, restore without an entry number, and an unknown subcommand all give
    // the quarantine usage.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"quarantine", Dir()},
                                                 {"quarantine", Dir(), "restore"},
                                                 {"quarantine", Dir(), "empty"}}) {
        const ToolRun run = Tool(bad);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("usage: scrubwell-machine quarantine DIR list"), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace tools
