// The machine's quarantine: what the kernel's deletions and a restart's pending operations keep,
// the manifest's record of it, a copy that cannot be kept (the file then stays), the switch in
// machine.json, and putting items back.
#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel/win_errors.h"
#include "platform/kernel/win_files.h"
#include "platform/machine/boot.h"
#include "platform/machine/builder.h"
#include "platform/machine/folder_listing.h"
#include "platform/machine/machine_json.h"
#include "platform/machine/pending_operations.h"
#include "platform/machine/quarantine.h"
#include "platform/support/sha256.h"
#include "platform/support/write_faults.h"
#include "tests/platform/machine/folder_snapshot.h"

namespace platform {
namespace {

// The guest file that most tests delete and then expect to find kept.
constexpr char kEvil[] = "C:\\WINDOWS\\system32\\evil.exe";
// The length 15 is passed explicitly so the NUL after MZ is kept: 2 + 1 + 10 + 2 bytes. The CR LF
// at the end also shows that copies are not changed on the way.
const std::string kEvilBytes("MZ\0evil bytes\r\n", 15);

// Reads the manifest. On error it records a test failure and returns an empty list, so the size
// checks that follow fail instead of reading past the end.
std::vector<QuarantineItem> Items(const BuiltMachine& m) {
    auto items = QuarantineItems(m.folder());
    EXPECT_TRUE(items) << items.error();
    return items ? *items : std::vector<QuarantineItem>{};
}

// Each kept copy is stored as <id>.bin in the quarantine folder; for example, item 1 is stored in
// 1.bin.
std::string CopyOf(const BuiltMachine& m, const QuarantineItem& item) {
    return testing::ReadText(m.folder() / kQuarantineFolder / (std::to_string(item.id) + ".bin"));
}

// Compared with fixed digests, because the tests below check item records against Sha256Hex
// itself.
TEST(QuarantineTest, Sha256IsTheStandardDigest) {
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(QuarantineTest, ADeletedFileIsKeptWithItsRecordAndIsGoneForTheProgram) {
    auto m = MachineBuilder()
                 .File(kEvil, kEvilBytes)
                 .Attributes(kEvil, win::FILE_ATTRIBUTE_HIDDEN | win::FILE_ATTRIBUTE_SYSTEM)
                 .Install();
    // Deleted under a differently cased path; the record at 436 holds the case found on disk.
    ASSERT_TRUE(win::DeleteFileA("c:\\windows\\SYSTEM32\\EVIL.EXE"));
    EXPECT_EQ(win::GetFileAttributesA(kEvil), win::INVALID_FILE_ATTRIBUTES);
    const std::vector<QuarantineItem> items = Items(m);
    ASSERT_EQ(items.size(), 1u);
    const QuarantineItem& item = items[0];
    EXPECT_EQ(item.id, 1u);
    EXPECT_EQ(item.path, kEvil) << "the name as it is on disk";
    EXPECT_EQ(item.size, kEvilBytes.size());
    EXPECT_EQ(item.sha256, Sha256Hex(kEvilBytes));
    EXPECT_EQ(item.attributes, win::FILE_ATTRIBUTE_HIDDEN | win::FILE_ATTRIBUTE_SYSTEM);
    EXPECT_EQ(item.operation, "delete");
    // A UTC time to the second, ending in Z.
    EXPECT_TRUE(std::regex_match(item.time, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)"))) << item.time;
    EXPECT_EQ(CopyOf(m, item), kEvilBytes);
    // Outside every drive: the drive's files hold no trace of it.
    EXPECT_FALSE(m->Resolve("C:\\quarantine").exists);
}

// The program resets a read-only file's attributes before it deletes it: the file is kept as it
// was before that, so that a restore gives back a read-only file.
TEST(QuarantineTest, AFileMadeWritableToBeDeletedIsKeptWithItsFormerAttributes) {
    auto m = MachineBuilder().File(kEvil, kEvilBytes).ReadOnly(kEvil).Install();
    // Two attribute changes before the delete. The record keeps the attributes from before the
    // first change, not the HIDDEN set just before deleting.
    ASSERT_TRUE(win::SetFileAttributesA(kEvil, win::FILE_ATTRIBUTE_NORMAL));
    ASSERT_TRUE(win::SetFileAttributesA(kEvil, win::FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(win::DeleteFileA(kEvil));
    const std::vector<QuarantineItem> items = Items(m);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].attributes, win::FILE_ATTRIBUTE_READONLY | win::FILE_ATTRIBUTE_ARCHIVE);
    ASSERT_TRUE(RestoreFromQuarantine(*m, 1));
    EXPECT_EQ(win::GetFileAttributesA(kEvil), win::FILE_ATTRIBUTE_READONLY | win::FILE_ATTRIBUTE_ARCHIVE);
}

TEST(QuarantineTest, AFileMovedOverIsKeptAndARenameKeepsNothing) {
    auto m = MachineBuilder().File("C:\\new.dll", "new").File("C:\\old.dll", "old").File("C:\\a.txt", "a").Install();
    // A plain rename loses no data, so nothing is kept.
    ASSERT_TRUE(win::MoveFileA("C:\\a.txt", "C:\\b.txt"));
    EXPECT_TRUE(Items(m).empty());
    // Replacing old.dll overwrites its bytes, so its former content is kept as a replace item.
    ASSERT_TRUE(win::MoveFileExA("C:\\new.dll", "C:\\old.dll", win::MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(testing::ReadText(m.Host("C:\\old.dll")), "new");
    const std::vector<QuarantineItem> items = Items(m);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].path, "C:\\old.dll");
    EXPECT_EQ(items[0].operation, "replace");
    EXPECT_EQ(CopyOf(m, items[0]), "old");
}

// One write that fails; the fileName is the name the fault matches.
struct FaultCase {
    const char* name;
    const char* fileName; // the write that fails
};

class QuarantineFaultTest : public ::testing::TestWithParam<FaultCase> {};

// The copy, or the manifest that records it, cannot be written: the file stays, whole.
TEST_P(QuarantineFaultTest, AFileThatCannotBeKeptIsNotDeleted) {
    // first.exe is deleted first so that the quarantine and item 1 already exist. The copy of
    // evil.exe would then be 2.bin, the name of the Copy case.
    auto m = MachineBuilder().File(kEvil, kEvilBytes).File("C:\\first.exe", "first").Install();
    ASSERT_TRUE(win::DeleteFileA("C:\\first.exe"));
    const auto before = testing::SnapshotFolder(m.folder() / kQuarantineFolder);
    {
        // Clearing the last error first shows that ERROR_WRITE_FAULT is set by this failed delete.
        ScopedWriteFault full({WriteFaultKind::DiskFull, GetParam().fileName, 0, 0});
        win::SetLastError(0);
        EXPECT_FALSE(win::DeleteFileA(kEvil));
        EXPECT_EQ(win::GetLastError(), win::ERROR_WRITE_FAULT);
    }
    // The file is whole and the quarantine is unchanged, so the failure left no partial copy and
    // no manifest entry.
    EXPECT_EQ(testing::ReadText(m.Host(kEvil)), kEvilBytes);
    EXPECT_EQ(testing::SnapshotFolder(m.folder() / kQuarantineFolder), before);
    // The fault has ended with its scope, so the same delete now succeeds and adds a second item.
    ASSERT_TRUE(win::DeleteFileA(kEvil)) << "deleted once the disk takes the copy";
    EXPECT_EQ(Items(m).size(), 2u);
}

// The cases are named after their param.name, Copy and Manifest.
INSTANTIATE_TEST_SUITE_P(Writes, QuarantineFaultTest,
                         ::testing::Values(FaultCase{"Copy", "2.bin"}, FaultCase{"Manifest", "manifest.json"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuarantineTest, ARestartKeepsWhatItsPendingOperationsDeleteOrReplace) {
    // Built without Install; the operations run only through BootMachine.
    const BuiltMachine m =
        MachineBuilder().File(kEvil, kEvilBytes).File("C:\\new.dll", "new").File("C:\\old.dll", "old").Build();
    // An empty target deletes at start. A target starting with ! replaces the existing file, so
    // the old old.dll is kept.
    SetPendingOperations(m->registry(), {{std::string("\\??\\") + kEvil, ""}, {"\\??\\C:\\new.dll", "!\\??\\C:\\old.dll"}});
    // The operations are saved to the registry before the boot.
    ASSERT_TRUE(m->SaveRegistry());
    ASSERT_TRUE(BootMachine(*m));
    EXPECT_FALSE(m->Resolve(kEvil).exists);
    const std::vector<QuarantineItem> items = Items(m);
    // Items come in the order of the operations: the deletion first, then the replaced old.dll.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].path, kEvil);
    EXPECT_EQ(items[0].operation, "delete at start");
    EXPECT_EQ(CopyOf(m, items[0]), kEvilBytes);
    EXPECT_EQ(items[1].path, "C:\\old.dll");
    EXPECT_EQ(items[1].operation, "replace at start");
}

TEST(QuarantineTest, ARestartThatCannotKeepAFileLeavesIt) {
    const BuiltMachine m = MachineBuilder().File(kEvil, kEvilBytes).Build();
    SetPendingOperations(m->registry(), {{std::string("\\??\\") + kEvil, ""}});
    ASSERT_TRUE(m->SaveRegistry());
    // The first copy, 1.bin, cannot be written during the boot.
    ScopedWriteFault fail({WriteFaultKind::Fail, "1.bin", 0, 0});
    auto report = BootMachine(*m);
    // The boot as a whole still succeeds. It leaves the file in place and reports the failure as a
    // line starting with could not delete and the path.
    ASSERT_TRUE(report) << report.error();
    EXPECT_EQ(testing::ReadText(m.Host(kEvil)), kEvilBytes);
    ASSERT_FALSE(report->lines.empty());
    EXPECT_NE(std::find_if(report->lines.begin(), report->lines.end(),
                           [](const std::string& l) { return l.starts_with(std::string("could not delete ") + kEvil); }),
              report->lines.end());
}

// A machine folder inside one of its own drives: the scan would meet the copies and keep them
// again without end, so nothing is deleted there.
TEST(QuarantineTest, AQuarantineInsideADriveKeepsNothingAndSoDeletesNothing) {
    // Built machines share one temporary folder; it becomes drive D: of the next one.
    const std::filesystem::path shared = MachineBuilder().Build().folder().parent_path();
    auto m = MachineBuilder().Drive('D', DriveType::Fixed, shared).File(kEvil, kEvilBytes).Install();
    ASSERT_EQ(m.folder().parent_path(), shared);
    win::SetLastError(0);
    // The delete fails with the same error as when a copy cannot be written, and no quarantine
    // folder is created.
    EXPECT_FALSE(win::DeleteFileA(kEvil));
    EXPECT_EQ(win::GetLastError(), win::ERROR_WRITE_FAULT);
    EXPECT_EQ(testing::ReadText(m.Host(kEvil)), kEvilBytes);
    EXPECT_FALSE(std::filesystem::exists(m.folder() / kQuarantineFolder));
}

TEST(QuarantineTest, MachineJsonTurnsItOffAndChecksTheSwitch) {
    // With quarantine off the delete proceeds and keeps no copy; the switch is saved in
    // machine.json and kept on reload.
    auto m = MachineBuilder().File(kEvil, kEvilBytes).NoQuarantine().Install();
    ASSERT_TRUE(win::DeleteFileA(kEvil));
    EXPECT_FALSE(std::filesystem::exists(m.folder() / kQuarantineFolder));
    const std::string json = testing::ReadText(m.folder() / kMachineFile);
    EXPECT_NE(json.find("\"quarantine\": false"), std::string::npos);
    auto reloaded = m.Reload();
    ASSERT_TRUE(reloaded) << reloaded.error();
    EXPECT_FALSE((*reloaded)->config().quarantine);

    std::string bad = json;
    // 19 is the length of "quarantine": false, quotes included: 12 + 2 + 5.
    bad.replace(bad.find("\"quarantine\": false"), 19, "\"quarantine\": \"no\"");
    testing::WriteText(m.folder() / kMachineFile, bad);
    auto refused = Machine::Load(m.folder());
    ASSERT_FALSE(refused);
    // The exact message is checked, not a pattern: the file name, the field and the rule.
    EXPECT_EQ(refused.error(), "machine.json: quarantine: must be true or false");
}

TEST(QuarantineTest, RestoreGivesBackBytesAndAttributesButNeverOverAFile) {
    auto m = MachineBuilder()
                 .File(kEvil, kEvilBytes)
                 .Attributes(kEvil, win::FILE_ATTRIBUTE_HIDDEN)
                 .File("C:\\Tools\\x.exe", "x")
                 .Install();
    // evil.exe becomes item 1 and x.exe item 2.
    ASSERT_TRUE(win::DeleteFileA(kEvil));
    ASSERT_TRUE(win::DeleteFileA("C:\\Tools\\x.exe"));
    // C:\Tools is removed on the host, so restoring item 2 has to create its folder again.
    std::filesystem::remove(m.Host("C:\\Tools"));
    NoteFolderChange();
    // A new file now stands at item 1's path.
    ASSERT_TRUE(m->PutFile(kEvil, "a new file"));

    // Restoring item 1 is refused because a file stands at its path. The new file is untouched and
    // both items stay in the quarantine.
    auto refused = RestoreFromQuarantine(*m, 1);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("stands there now"), std::string::npos) << refused.error();
    EXPECT_EQ(testing::ReadText(m.Host(kEvil)), "a new file");
    EXPECT_EQ(Items(m).size(), 2u);

    // The restore returns the guest path it wrote to.
    auto restored = RestoreFromQuarantine(*m, 2);
    ASSERT_TRUE(restored) << restored.error();
    EXPECT_EQ(*restored, "C:\\Tools\\x.exe");
    EXPECT_EQ(testing::ReadText(m.Host("C:\\Tools\\x.exe")), "x") << "its folder made again";

    // Deleting the new file keeps it as item 3 and frees the path for item 1.
    ASSERT_TRUE(win::DeleteFileA(kEvil));
    // Item 1 is the trojan's own copy; item 3 the new file deleted just now.
    auto again = RestoreFromQuarantine(*m, 1);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(testing::ReadText(m.Host(kEvil)), kEvilBytes);
    EXPECT_EQ(win::GetFileAttributesA(kEvil), win::FILE_ATTRIBUTE_HIDDEN);
    const std::vector<QuarantineItem> left = Items(m);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, 3u);
    // Restoring item 1 again fails, because a restore removes the item from the manifest.
    EXPECT_FALSE(RestoreFromQuarantine(*m, 1)) << "restored items leave the quarantine";

    // Purging removes every item and its copy; only the manifest stays in the folder.
    ASSERT_TRUE(PurgeQuarantine(*m));
    EXPECT_TRUE(Items(m).empty());
    EXPECT_EQ(testing::SnapshotFolder(m.folder() / kQuarantineFolder).size(), 1u) << "only the manifest";
}

// A name in the code page that is not UTF-8 comes back byte for byte.
TEST(QuarantineTest, ANameThatIsNotUtf8IsKeptByteForByte) {
    // The bytes \xE9 and \x80, as they stand here, are not valid UTF-8. The path must be recorded
    // and restored unchanged.
    const std::string name = "C:\\caf\xE9 \x80.exe";
    auto m = MachineBuilder().File(name, "x").Install();
    ASSERT_TRUE(win::DeleteFileA(name.c_str()));
    const std::vector<QuarantineItem> items = Items(m);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].path, name);
    ASSERT_TRUE(RestoreFromQuarantine(*m, 1));
    EXPECT_EQ(testing::ReadText(m.Host(name)), "x");
}

TEST(QuarantineTest, ADamagedCopyOrManifestIsRefused) {
    auto m = MachineBuilder().File(kEvil, kEvilBytes).Install();
    ASSERT_TRUE(win::DeleteFileA(kEvil));
    // The copy no longer matches the size and digest in its record, so the restore is refused and
    // nothing is written at the path.
    testing::WriteText(m.folder() / kQuarantineFolder / "1.bin", "changed");
    auto damaged = RestoreFromQuarantine(*m, 1);
    ASSERT_FALSE(damaged);
    EXPECT_NE(damaged.error().find("damaged"), std::string::npos) << damaged.error();
    EXPECT_FALSE(m->Resolve(kEvil).exists);

    // A record whose sha256 is not 64 lower-case hexadecimal digits makes the whole manifest
    // unreadable.
    testing::WriteText(m.folder() / kQuarantineFolder / "manifest.json",
                       R"({"format": 1, "items": [{"id": 1, "path": "C:\\x", "size": 1, "sha256": "xyz", "time": "t",
                                             "operation": "delete", "attributes": []}]})");
    auto items = QuarantineItems(m.folder());
    ASSERT_FALSE(items);
    EXPECT_EQ(items.error(), "quarantine/manifest.json: items[0].sha256: is not 64 lower-case hexadecimal digits");
    // A number too large for the JSON reader is refused, not thrown at the caller.
    testing::WriteText(m.folder() / kQuarantineFolder / "manifest.json", R"({"format": 1, "nextId": 41e4649, "items": []})");
    items = QuarantineItems(m.folder());
    ASSERT_FALSE(items);
    EXPECT_EQ(items.error(), "quarantine/manifest.json: nextId: the number is too large");
    // While the manifest cannot be read, a new deletion cannot be recorded. The delete is
    // therefore refused and the file stays.
    ASSERT_TRUE(m->PutFile("C:\\other.exe", "o"));
    EXPECT_FALSE(win::DeleteFileA("C:\\other.exe")) << "a copy that cannot be recorded is not made";
    EXPECT_TRUE(m->Resolve("C:\\other.exe").exists);
}

} // namespace
} // namespace platform
