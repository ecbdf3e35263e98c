/*
 * Describes a fresh installation for each Family and derives from a Profile its hosts file,
 * standard folders and registry keys. StandardProfile sets the Windows, system and temporary
 * directories per family. 9x and Other return early with their own DOS-style environment, while
 * the NT cases fall through to a shared NT environment built from those directories and then add
 * their family's extra variables. LaidOutAsNt treats Undetermined like NT for the hosts file and
 * registry keys, whereas StandardPrivileges asks IsNtFamily alone, without that addition.
 */
#include "platform/machine/installation.h"

namespace platform {
namespace {

bool LaidOutAsNt(Family family) { return IsNtFamily(family) || family == Family::Undetermined; }

} // namespace

Profile StandardProfile(Family family) {
    Profile p;
    p.family = family;
    std::vector<std::pair<std::string, std::string>> env;
    switch (family) {
    case Family::Win9x:
    case Family::Other:
        p.windowsDir = "C:\\WINDOWS";
        p.systemDir = "C:\\WINDOWS\\SYSTEM";
        p.tempDir = "C:\\WINDOWS\\TEMP";
        p.environment = {{"windir", p.windowsDir},
                         {"winbootdir", p.windowsDir},
                         {"COMSPEC", "C:\\WINDOWS\\COMMAND.COM"},
                         {"PATH", "C:\\WINDOWS;C:\\WINDOWS\\COMMAND"},
                         {"PROMPT", "$p$g"},
                         {"TEMP", p.tempDir},
                         {"TMP", p.tempDir}};
        // Returning here keeps 9x and Other from getting the NT environment built after the
        // switch.
        return p;
    case Family::Nt4:
        p.windowsDir = "C:\\WINNT";
        p.systemDir = "C:\\WINNT\\system32";
        p.tempDir = "C:\\TEMP";
        break;
    case Family::Nt5:
    case Family::Undetermined:
        p.windowsDir = "C:\\WINDOWS";
        p.systemDir = "C:\\WINDOWS\\system32";
        p.tempDir = "C:\\WINDOWS\\TEMP";
        env = {{"ProgramFiles", "C:\\Program Files"},
               {"USERPROFILE", "C:\\Documents and Settings\\Administrator"}};
        break;
    case Family::Nt6:
        p.windowsDir = "C:\\Windows";
        p.systemDir = "C:\\Windows\\System32";
        p.tempDir = "C:\\Windows\\Temp";
        env = {{"ProgramFiles", "C:\\Program Files"}, {"ProgramData", "C:\\ProgramData"},
               {"USERPROFILE", "C:\\Users\\Administrator"}};
        break;
    }
    // Built after the switch so each value uses the family's directories: on Nt4, ComSpec is
    // C:\WINNT\system32\cmd.exe and Path is C:\WINNT\system32;C:\WINNT.
    p.environment = {{"ComSpec", p.systemDir + "\\cmd.exe"},
                     {"COMPUTERNAME", "SCRUBWELL"},
                     {"OS", "Windows_NT"},
                     {"Path", p.systemDir + ";" + p.windowsDir},
                     {"SystemDrive", "C:"},
                     {"SystemRoot", p.windowsDir},
                     {"TEMP", p.tempDir},
                     {"TMP", p.tempDir},
                     {"USERNAME", "Administrator"},
                     {"windir", p.windowsDir}};
    // The family's extra variables go after the common ones; Nt4 adds none.
    p.environment.insert(p.environment.end(), env.begin(), env.end());
    return p;
}

std::vector<std::string> StandardPrivileges(Family family) {
    if (!IsNtFamily(family)) return {};
    return {"SeDebugPrivilege", "SeShutdownPrivilege"};
}

std::string HostsFilePath(const Profile& profile) {
    // Nt6 gives C:\Windows\System32\drivers\etc\hosts; Win9x gives C:\WINDOWS\hosts.
    if (LaidOutAsNt(profile.family)) return profile.systemDir + "\\drivers\\etc\\hosts";
    return profile.windowsDir + "\\hosts";
}

std::vector<std::string> StandardFolders(const Profile& profile) {
    // Program Files is listed for every family, 9x included.
    return {profile.windowsDir, profile.systemDir, profile.tempDir, "C:\\Program Files"};
}

std::vector<std::string> StandardRegistryKeys(Family family) {
    std::vector<std::string> keys = {
        "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run",
        "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\RunServices",
    };
    if (LaidOutAsNt(family)) {
        // Added for NT and Undetermined alike, after the two keys every family has.
        keys.push_back("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Perflib\\009");
        keys.push_back("HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet001\\Services");
    }
    return keys;
}

} // namespace platform
