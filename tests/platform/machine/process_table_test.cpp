// The processes and services of machine.json: what is refused, and what survives a save.
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "platform/machine/builder.h"
#include "platform/machine/machine_json.h"
#include "tests/platform/machine/folder_snapshot.h"

namespace platform {
namespace {

// A valid table: process 400 belongs to service evilsvc, which waits for three answers before it
// stops, and process 404 is the program. Each case below breaks one field of it.
const char* kTable = R"({
  "profile": { "family": "nt5", "windowsDirectory": "C:\\WINDOWS", "systemDirectory": "C:\\WINDOWS\\system32",
               "tempDirectory": "C:\\WINDOWS\\TEMP" },
  "drives": [ { "letter": "C", "type": "fixed", "folder": "drives/C" } ],
  "processes": [ { "id": 400, "image": "C:\\WINDOWS\\evil.exe", "protected": true, "service": "evilsvc" },
                 { "id": 404, "image": "C:\\scrubwell.exe", "program": true } ],
  "services": [ { "name": "evilsvc", "stops": "after:3", "state": "stop-pending", "pendingAnswers": 2 } ],
  "tokenDenied": true
})";

// Same rule as in load_test: only the first occurrence is replaced, and a missing from text fails
// the test.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(ProcessTableTest, BadEntriesAreRefusedNamingTheField) {
    struct Case {
        const char* from;
        const char* to;
        const char* expected;
    };
    // For example, the first case gives processes[1] the id of processes[0], so the later entry is
    // named. Replacing "protected" with "program" makes both processes programs, which is why
    // processes[1] is named as the second.
    const Case cases[] = {
        {"\"id\": 404", "\"id\": 400", R"(^machine\.json: processes\[1\]\.id: 400 is used twice)"},
        {"\"id\": 400", "\"id\": 0", R"(^machine\.json: processes\[0\]\.id: 0 is out of range)"},
        {"\"C:\\\\scrubwell.exe\"", "\"D:\\\\x.exe\"", R"(^machine\.json: processes\[1\]\.image: "D:\\x\.exe" is not a full path)"},
        {"\"service\": \"evilsvc\"", "\"service\": \"other\"", R"(^machine\.json: processes\[0\]\.service: "other" is not a service)"},
        {"\"protected\": true", "\"program\": true", R"(^machine\.json: processes\[1\]\.program: a second program process)"},
        {"\"after:3\"", "\"later\"", R"(^machine\.json: services\[0\]\.stops: "later" is not a way to stop)"},
        {"\"stop-pending\"", "\"running\"", R"(^machine\.json: services\[0\]\.pendingAnswers: only a service in the state stop-pending)"},
        {"\"tokenDenied\": true", "\"tokenDenied\": 1", R"(^machine\.json: tokenDenied: must be true or false)"},
    };
    // Each case builds its own machine, so no case reads another case's machine.json.
    for (const Case& c : cases) {
        const BuiltMachine built = MachineBuilder().Build();
        testing::WriteText(built.folder() / kMachineFile, Replace(kTable, c.from, c.to));
        const auto loaded = Machine::Load(built.folder());
        // Streaming c.to shows which case was wrongly accepted, since the loop has no case names.
        ASSERT_FALSE(loaded) << c.to;
        EXPECT_TRUE(std::regex_search(loaded.error(), std::regex(c.expected))) << loaded.error();
    }
}

TEST(ProcessTableTest, TheTableSurvivesASaveAndALoad) {
    const BuiltMachine built = MachineBuilder().Build();
    testing::WriteText(built.folder() / kMachineFile, kTable);
    auto first = Machine::Load(built.folder());
    ASSERT_TRUE(first) << first.error();
    const Machine& m = **first;
    ASSERT_EQ(m.processes().size(), 2u);
    EXPECT_TRUE(m.processes()[0].protectedProcess);
    EXPECT_TRUE(m.processes()[1].program);
    // Looked up in upper case while the table says evilsvc, so service names match regardless of
    // case.
    ASSERT_NE(m.FindService("EVILSVC"), nullptr);
    // "after:3" is read into stopAfter as the number 3.
    EXPECT_EQ(m.FindService("evilsvc")->stopAfter, 3);
    EXPECT_EQ(m.FindService("evilsvc")->pendingAnswers, 2);
    EXPECT_TRUE(m.config().tokenDenied);
    // As in load_test, save, load and save again must give the same text.
    ASSERT_TRUE((*first)->SaveConfig());
    const std::string saved = testing::ReadText(built.folder() / kMachineFile);
    auto second = Machine::Load(built.folder());
    ASSERT_TRUE(second) << second.error();
    ASSERT_TRUE((*second)->SaveConfig());
    EXPECT_EQ(testing::ReadText(built.folder() / kMachineFile), saved);
}

TEST(ProcessTableTest, AProcessHoldsItsFilesUnderItsIdUntilItEnds) {
    const BuiltMachine built = MachineBuilder().File("C:\\WINDOWS\\evil.exe", "MZ").Lock("C:\\pagefile.sys").Build();
    Machine& m = built.machine();
    MachineProcess p;
    p.image = "c:\\windows\\EVIL.EXE";
    // The extra lock is given with process 0 and is taken under the new id. Together with the
    // builder's lock, the three locks checked below come about.
    auto id = m.StartProcess(p, {{"C:\\WINDOWS\\evil.dll", LockKind::Read, 0}});
    ASSERT_TRUE(id) << id.error();
    EXPECT_EQ(m.FindProcess(*id)->image, "C:\\WINDOWS\\evil.exe"); // as on disk
    ASSERT_EQ(m.locks().size(), 3u);
    EXPECT_EQ(m.locks()[1].process, *id);
    EXPECT_EQ(m.locks()[2].process, *id);
    // Ending the process drops every lock held under its id, so only the outside lock is left.
    ASSERT_TRUE(m.EndProcess(*id));
    ASSERT_EQ(m.locks().size(), 1u); // the lock from outside the machine stays
    EXPECT_EQ(m.locks()[0].process, 0u);
    // A second EndProcess with the same id fails, because the process no longer exists.
    EXPECT_FALSE(m.EndProcess(*id));
}

} // namespace
} // namespace platform
