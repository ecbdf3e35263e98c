// What a fresh Windows installation of each family looks like: directories, environment,
// privileges, the hosts file and the registry keys every installation has.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/machine_config.h"

namespace platform {

// 9x: C:\WINDOWS, C:\WINDOWS\SYSTEM; NT 4: C:\WINNT, system32; NT 5: C:\WINDOWS, system32;
// NT 6: C:\Windows, System32. "other" is laid out as 9x, "undetermined" as NT 5.
Profile StandardProfile(Family family);
// The NT families run the program as an administrator (debug and shutdown privileges);
// the others have no privileges at all.
std::vector<std::string> StandardPrivileges(Family family);

// Where the hosts file lives: the Windows directory on 9x (and "other"), else the system
// directory's drivers\etc.
std::string HostsFilePath(const Profile& profile);
inline constexpr std::string_view kPlainHostsFile = "127.0.0.1       localhost\r\n";

// Folders every installation has: Windows, system and temporary directories, Program Files.
std::vector<std::string> StandardFolders(const Profile& profile);

// Registry keys every installation has, as "HKEY_LOCAL_MACHINE\..." paths: the Run and
// RunServices keys and, on NT, the performance counters' names and the services.
std::vector<std::string> StandardRegistryKeys(Family family);

} // namespace platform
