#include "demo/demo_machine.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/signature_matcher.h"
#include "engine/signature_table.h"
#include "platform/machine/installation.h"
#include "demo/clean_files.h"
#include "tools/encoded_sample/encoded_sample.h"
#include "tools/pe_builder/pe_builder.h"
#include "tools/sigsample/sample_builder.h"

namespace demo {
namespace {

using platform::DriveType;
using platform::Family;
using platform::FileLock;
using platform::LockKind;
using platform::MachineProcess;
using platform::MachineService;

constexpr char kRun[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kRunServices[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\RunServices";

// Records of different sizes and names, so the results list shows more than one threat.
constexpr std::size_t kRecords[] = {507, 12, 140, 260, 391, 623, 744, 801};

platform::Result<std::vector<unsigned char>> Trojan(std::size_t n) {
    const SignatureTable& table = SignatureTable::BuiltIn();
    return sigsample::BuildSample(table, kRecords[n % std::size(kRecords)]);
}

MachineProcess Process(win::DWORD id, std::string image, bool resists = false) {
    MachineProcess p;
    p.id = id;
    p.image = std::move(image);
    p.unkillable = resists;
    p.protectedProcess = resists;
    return p;
}

} // namespace

platform::Result<platform::MachineBuilder> DemoMachine(Family family) {
    const platform::Profile profile = platform::StandardProfile(family);
    const std::string& win = profile.windowsDir;
    const std::string& sys = profile.systemDir;
    const bool nt = platform::IsNtFamily(family);
    // The environment variable a Run value names its file through.
    const std::string sysViaEnv = "%windir%" + sys.substr(win.size());

    platform::MachineBuilder b;
    b.Family(family).Drive('D', DriveType::Fixed).Drive('E', DriveType::Removable).NoMedia('F', DriveType::Cdrom);

    const std::string running = sys + "\\winupd32.exe";     // a running process's image
    const std::string service = sys + "\\netsvc32.exe";     // resists termination; a service on NT
    const std::string module = sys + "\\kbdhook.dll";       // loaded by the shell until the restart
    const std::string readOnly = sys + "\\mscfg.exe";       // read-only, named by bare name
    const std::vector<std::string> trojans = {
        running, service, module, readOnly,
        "C:\\Program Files\\Common Files\\Updater\\update.exe",
        profile.tempDir + "\\~tmp4a2.exe",
        "D:\\Downloads\\setup_crack.exe",
        "D:\\Games\\Pinball\\pinball_trainer.exe",
    };
    for (std::size_t i = 0; i < trojans.size(); ++i) {
        auto bytes = Trojan(i);
        if (!bytes) return platform::Fail(bytes.error());
        b.File(trojans[i], *bytes);
    }
    b.ReadOnly(readOnly);

    // The shell and the help program are clean programs; the help program carries the hand
    // cursor the main window's buttons show.
    const std::string shell = win + (nt ? "\\explorer.exe" : "\\EXPLORER.EXE");
    b.File(shell, CleanPe(1)).File(win + "\\winhlp32.exe", platform::resources::testing::CursorPe());
    b.Process(Process(0, shell), {FileLock{module, LockKind::Read, 0}});
    b.Process(Process(0, running));
    if (nt) {
        MachineService svc;
        svc.name = "NetSvc32";
        svc.stops = platform::ServiceStops::After;
        svc.stopAfter = 2;
        b.Process(Process(900, service, true)).Service(svc, 900);
    } else {
        b.Process(Process(0, service));
    }

    b.RegValue(kRun, "WinUpdate", running)
        .RegValue(kRun, "MsConfig", "mscfg.exe")
        .RegValue(kRunServices, "NetSvc", sysViaEnv + "\\netsvc32.exe")
        .RegValue(kRun, "ctfmon", sys + "\\ctfmon.exe");
    b.File(sys + "\\ctfmon.exe", CleanPe(2));

    auto hosts = encsample::BuildBuiltInEncodedSample();
    if (!hosts) return platform::Fail(hosts.error());
    // The worm overwrites the hosts file with its encoded copy, which begins with "begin".
    b.File(platform::HostsFilePath(profile), *hosts);

    b.File("E:\\photos\\readme.txt", "holiday photos, to be sorted\r\n");
    AddCleanFiles(b, profile, 2500);
    return b;
}

platform::Result<void> WriteDemoMachine(const std::filesystem::path& folder, Family family) {
    auto builder = DemoMachine(family);
    if (!builder) return platform::Fail(builder.error());
    return builder->WriteScratchTo(folder);
}

} // namespace demo
