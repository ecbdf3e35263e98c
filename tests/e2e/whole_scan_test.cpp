// A whole scan as a person runs it: "SCAN", then the results list line by line with the
// statistics, and the restart question answered Yes (the machine restarts and the last file is
// gone) or No (the program stays with its results until "OK"). The machine, of the 9x or the
// NT 5.x family, has trojan files on two fixed drives and on a removable and a CD drive that
// are not walked, a trojan process, on NT a trojan that runs as a protected service, and a
// trojan library that another process holds, which only a restart removes.
#include "platform/kernel/win_files.h"
#include "platform/machine/builder.h"
#include "platform/machine/machine.h"
#include "platform/machine/quarantine.h"
#include "platform/support/sha256.h"
#include "tests/cleanup/registry_view.h"
#include "tests/e2e/main_window_run.h"
#include "tests/scan/scan_samples.h"

namespace e2e {
namespace {

using platform::DriveType;
using platform::Family;
using platform::FileLock;
using platform::LockKind;
using platform::MachineProcess;
using platform::MachineService;

struct Infection {
    Family family;
    std::string system; // the system directory
    std::string trojanProcess;
    std::string serviceProcess; // NT only
    std::string explorer;
};

Infection InfectionOf(Family family) {
    if (family == Family::Win9x)
        return {family, "C:\\WINDOWS\\SYSTEM", "C:\\WINDOWS\\SYSTEM\\evil.exe", "", "C:\\WINDOWS\\EXPLORER.EXE"};
    return {family, "C:\\WINDOWS\\system32", "C:\\WINDOWS\\system32\\evil.exe", "C:\\WINDOWS\\system32\\svcworm.exe",
            "C:\\WINDOWS\\explorer.exe"};
}

const std::string kLibrary = "D:\\shared\\lib.dll";

MachineProcess Process(win::DWORD id, const std::string& image, bool resists = false) {
    MachineProcess p;
    p.id = id;
    p.image = image;
    p.unkillable = resists;
    p.protectedProcess = resists;
    return p;
}

platform::BuiltMachine InfectedMachine(const Infection& in) {
    platform::MachineBuilder b;
    b.Family(in.family)
        .Drive('D', DriveType::Fixed)
        .Drive('E', DriveType::Removable)
        .Drive('F', DriveType::Cdrom)
        .File(in.explorer, CleanFile)
        .File(in.trojanProcess, TrojanFile())
        .File("C:\\data\\a.exe", TrojanFile())
        .File("C:\\data\\notes.txt", CleanFile)
        .File("C:\\Program Files\\app\\e.exe", TrojanFile())
        .File("D:\\games\\b.exe", TrojanFile())
        .File("D:\\games\\readme.txt", CleanFile)
        .File(kLibrary, TrojanFile())
        .File("E:\\c.exe", TrojanFile())
        .File("F:\\d.exe", TrojanFile())
        .RegValue(kHklmRun, "Loader", in.trojanProcess)
        .Process(Process(300, in.explorer), {FileLock{kLibrary, LockKind::Read, 0}})
        .Process(Process(400, in.trojanProcess));
    if (!in.serviceProcess.empty()) {
        MachineService service;
        service.name = "svcworm";
        service.stops = platform::ServiceStops::After;
        service.stopAfter = 2;
        b.File(in.serviceProcess, TrojanFile()).Process(Process(410, in.serviceProcess, true)).Service(service, 410);
    }
    return b.Install();
}

bool Exists(const std::string& path) { return win::GetFileAttributesA(path.c_str()) != win::INVALID_FILE_ATTRIBUTES; }

std::string Removed(const std::string& path, const std::string& name) { return path + "     " + name + " removed"; }

struct WholeScanCase {
    const char* name;
    Family family;
    bool restart;
};

class WholeScanTest : public ::testing::TestWithParam<WholeScanCase> {};

TEST_P(WholeScanTest, CleansTheMachineAndReportsEveryAction) {
    const WholeScanCase& c = GetParam();
    const Infection in = InfectionOf(c.family);
    const bool nt = c.family != Family::Win9x;
    auto machine = InfectedMachine(in);
    // What the drive walk will see: everything on C: and D: but the running trojans' files,
    // which the memory pass removes first.
    const int walked = FilesOn(machine, "C:\\") + FilesOn(machine, "D:\\") - (nt ? 2 : 1);

    MainWindowRun run;
    run.WaitForWindow().Click(run.Control(mw::ScanButton));
    if (!nt) {
        // On 9x no process runs the held library: the termination way says so in the system's
        // message box, captioned with the file's path.
        run.script.WaitForWindow(kLibrary, 600000).Key(win::VK_RETURN);
    }
    // The results are complete when the question comes.
    std::vector<std::string> linesAtQuestion;
    std::string labelAtQuestion;
    run.Answer(RestartQuestion, c.restart ? MessageYesId : MessageNoId, [&](win::HWND) {
        linesAtQuestion = run.Lines();
        labelAtQuestion = run.Text(mw::CurrentFileLabel);
    });
    if (!c.restart) {
        // No: the program stays, with its results, until "OK".
        run.WaitForScanEnd();
        run.Capture().Click(run.Control(mw::OkButton));
    }
    const win::INT_PTR result = run.Run();
    if (!c.restart) {
        EXPECT_EQ(result, win::IDOK);
    }

    const std::string record = TrojanName();
    std::vector<std::string> expected = {
        "System Registry     W32/Crypt.Trojan removed",
        "System Memory    W32/Crypt.Trojan removed",
        Removed(in.trojanProcess, "W32/Crypt.Trojan"),
    };
    if (nt) {
        expected.push_back("System Memory    W32/Crypt.Trojan removed");
        expected.push_back(Removed(in.serviceProcess, "W32/Crypt.Trojan"));
    }
    for (const std::string& line : {
             Removed("C:\\data\\a.exe", record),
             Removed("C:\\Program Files\\app\\e.exe", record),
             Removed("D:\\games\\b.exe", record),
             kLibrary + "     " + record + " Unable to remove",
             std::string(" "),
             std::string("Scanning statistics"),
             std::string("------------------------------"),
             "Total files scanned\t\t:  " + std::to_string(walked),
             "Total files infected\t\t:  " + std::to_string(nt ? 6 : 5),
             "Total files removed\t\t:  " + std::to_string(nt ? 5 : 4),
         }) {
        expected.push_back(line);
    }
    EXPECT_EQ(linesAtQuestion, expected);
    EXPECT_EQ(labelAtQuestion, "Scanning completed");
    if (!c.restart) {
        EXPECT_EQ(run.lines, expected);
        EXPECT_EQ(run.label, "Scanning completed");
    }

    EXPECT_TRUE(ValueNames(kRunKey).empty());
    EXPECT_TRUE(Exists("E:\\c.exe")) << "a removable drive is not walked";
    EXPECT_TRUE(Exists("F:\\d.exe")) << "a CD drive is not walked";
    if (nt) {
        EXPECT_FALSE(MachineKeyExists("SYSTEM\\ControlSet001\\Services\\svcworm"));
        EXPECT_FALSE(MachineKeyExists("SYSTEM\\ControlSet002\\Services\\svcworm"));
    }
    EXPECT_TRUE(Exists(kLibrary)) << "held by a running process until the restart";
    // The program has ended; a restart it asked for happens now.
    platform::FinishProgram();
    EXPECT_EQ(Exists(kLibrary), !c.restart);
    EXPECT_TRUE(Exists("C:\\data\\notes.txt"));

    // Every file removed, by the scan or by the restart, was kept first: the trojan's bytes.
    std::vector<std::string> removed = {in.trojanProcess};
    if (nt) removed.push_back(in.serviceProcess);
    for (const char* path : {"C:\\data\\a.exe", "C:\\Program Files\\app\\e.exe", "D:\\games\\b.exe"})
        removed.push_back(path);
    if (c.restart) removed.push_back(kLibrary);
    const auto kept = platform::QuarantineItems(machine.folder());
    ASSERT_TRUE(kept) << kept.error();
    std::vector<std::string> keptPaths;
    const std::vector<unsigned char> trojan = TrojanFile();
    for (const platform::QuarantineItem& item : *kept) {
        keptPaths.push_back(item.path);
        EXPECT_EQ(item.sha256, platform::Sha256Hex(std::string(trojan.begin(), trojan.end()))) << item.path;
    }
    EXPECT_EQ(keptPaths, removed);
}

INSTANTIATE_TEST_SUITE_P(Machines, WholeScanTest,
                         ::testing::Values(WholeScanCase{"Nt5Restart", Family::Nt5, true},
                                           WholeScanCase{"Nt5NoRestart", Family::Nt5, false},
                                           WholeScanCase{"Win9xRestart", Family::Win9x, true},
                                           WholeScanCase{"Win9xNoRestart", Family::Win9x, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
