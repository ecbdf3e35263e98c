// The demo machine: every road of the program is on it, two builds are the same machine, and
// the program's default run leaves nothing of the infection after the restart, on NT 5.x and 9x.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/signature_matcher.h"
#include "engine/signature_table.h"
#include "platform/kernel/win_files.h"
#include "platform/machine/installation.h"
#include "tests/app/program_run.h"
#include "demo/demo_machine.h"
#include "tools/scrubwell-machine/machine_tool.h"
#include "tools/sigsample/sample_builder.h"

namespace {

using platform::Family;

std::string Leftovers(const std::filesystem::path& folder) {
    std::ostringstream out, err;
    EXPECT_EQ(tools::RunMachineTool({"leftovers", folder.string()}, out, err), 0) << err.str();
    return out.str();
}

std::map<std::string, std::string> Tree(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root / "drives")) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().lexically_relative(root).string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class DemoMachineTest : public ::testing::TestWithParam<Family> {};

TEST_P(DemoMachineTest, HoldsEveryRoadOfTheProgramAndIsTheSameOnEveryBuild) {
    auto builder = demo::DemoMachine(GetParam());
    auto again = demo::DemoMachine(GetParam());
    ASSERT_TRUE(builder.ok() && again.ok()) << (builder.ok() ? again.error() : builder.error());
    auto machine = builder->Build();
    {
        auto other = again->Build();
        const auto tree = Tree(machine.folder());
        EXPECT_GT(tree.size(), 2000u);
        EXPECT_TRUE(tree == Tree(other.folder()));
        // Among the clean files are programs that no record matches.
        int cleanPrograms = 0;
        for (const auto& [path, bytes] : tree) {
            const std::vector<unsigned char> image(bytes.begin(), bytes.end());
            if (bytes.rfind("MZ", 0) == 0 &&
                sigsample::MatchImage(SignatureTable::BuiltIn(), image) == NoSignatureMatched)
                ++cleanPrograms;
        }
        EXPECT_GT(cleanPrograms, 100);
    }
    const platform::Profile& profile = machine->profile();
    const std::string found = Leftovers(machine.folder());
    // Trojans in the system folder, Program Files, the temporary folder and on D:.
    for (const std::string& where : {profile.systemDir + "\\", std::string("C:\\Program Files\\"),
                                     profile.tempDir + "\\", std::string("D:\\")}) {
        EXPECT_NE(found.find("file        " + where), std::string::npos) << where << "\n" << found;
    }
    // Running trojans, and autostart values by full path, through a variable and by bare name.
    EXPECT_GE(Count(found, "process     "), 2) << found;
    EXPECT_NE(found.find("\\Run  \"") , std::string::npos) << found;
    EXPECT_NE(found.find("\\RunServices  \""), std::string::npos) << found;
    EXPECT_NE(found.find("=\"%windir%"), std::string::npos) << found;
    EXPECT_NE(found.find("=\"mscfg.exe\""), std::string::npos) << found;
    // A read-only trojan; a module held by a process; no trojan on the removable drive.
    bool readOnly = false;
    for (const auto& [path, attributes] : machine->config().attributes)
        readOnly |= (attributes & win::FILE_ATTRIBUTE_READONLY) != 0 && found.find(path) != std::string::npos;
    EXPECT_TRUE(readOnly);
    bool heldModule = false;
    for (const platform::FileLock& lock : machine->locks()) {
        const platform::MachineProcess* p = machine->FindProcess(lock.process);
        heldModule |= p && lock.path != p->image && found.find("file        " + lock.path) != std::string::npos;
    }
    EXPECT_TRUE(heldModule);
    EXPECT_EQ(found.find("E:\\"), std::string::npos);
    // The worm's copy in the hosts file, and the help program for the hand cursor.
    std::ifstream hosts(machine.Host(platform::HostsFilePath(profile)), std::ios::binary);
    std::string head(5, '\0');
    hosts.read(head.data(), 5);
    EXPECT_EQ(head, "begin");
    EXPECT_TRUE(std::filesystem::exists(machine.Host(profile.windowsDir + "\\winhlp32.exe")));
    EXPECT_EQ(platform::IsNtFamily(GetParam()), !machine->services().empty());
}

TEST_P(DemoMachineTest, TheDefaultRunLeavesNothingAfterTheRestart) {
    auto builder = demo::DemoMachine(GetParam());
    ASSERT_TRUE(builder.ok()) << builder.error();
    auto machine = builder->Install();
    {
        app_testing::ProgramRun run;
        run.Run("");
        EXPECT_TRUE(run.script.Failures().empty()) << run.script.Failures().front();
        EXPECT_TRUE(run.script.Done());
        EXPECT_NE(run.out.str().find("Unable to remove"), std::string::npos) << run.out.str();
    }
    EXPECT_EQ(Leftovers(machine.folder()).rfind("nothing left", 0), 0u) << Leftovers(machine.folder());
}

INSTANTIATE_TEST_SUITE_P(Families, DemoMachineTest, ::testing::Values(Family::Nt5, Family::Win9x),
                         [](const auto& info) { return info.param == Family::Nt5 ? "Nt5" : "Win9x"; });

} // namespace
