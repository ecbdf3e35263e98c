// Which autostart commands start a file, on text already lower-cased as the search hands it in.
#include "cleanup/autostart_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(AutostartRules, CommandsThatStartTheFileAndCommandsThatDoNot) {
    const char* system = "c:\\windows\\system\\abc.exe";
    const char* system32 = "c:\\winnt\\system32\\abc.exe";
    const char* temp = "c:\\temp\\abc.exe";
    const struct {
        const char* data;
        const char* expansion; // nullptr: as the data
        const char* file;
        AutostartRule expected;
    } cases[] = {
        {"c:\\windows\\system\\abc.exe", nullptr, system, AutostartRule::Path},
        {"c:\\windows\\system\\abc.exe /run", nullptr, system, AutostartRule::Path},
        {"\"c:\\windows\\system\\abc.exe\" -s", nullptr, system, AutostartRule::Path},
        // Another file whose name begins with the file's: it starts that file, not this one.
        {"c:\\windows\\system\\abc.exe.bak", nullptr, system, AutostartRule::None},
        {"c:\\windows\\system\\abcd.exe", nullptr, system, AutostartRule::None},
        {"d:\\windows\\system\\abc.exe", nullptr, system, AutostartRule::None},
        {"\"%windir%\\system\\abc.exe\"", "\"c:\\windows\\system\\abc.exe\"", system,
         AutostartRule::Path},
        {"%systemroot%\\system32\\abc.exe", "c:\\winnt\\system32\\abc.exe", system32,
         AutostartRule::Path},
        // Without a folder: the name rule, which deletes only for a file in a system folder.
        {"abc.exe", nullptr, system, AutostartRule::NameDelete},
        {"abc.exe", nullptr, system32, AutostartRule::NameDelete},
        {"abc.exe", nullptr, temp, AutostartRule::NameKeep},
        {"abc.exe /s", nullptr, system, AutostartRule::NameDelete},
        {"\"abc.exe\"", nullptr, system, AutostartRule::NameDelete},
        {"\\windows\\system\\abc.exe", nullptr, system, AutostartRule::NameDelete},
        // The base name inside another program's name or among its arguments starts nothing.
        {"systray.exe", nullptr, "c:\\windows\\system\\ray.exe", AutostartRule::None},
        {"rundll32.exe shell32.dll,control_rundll", nullptr, "c:\\windows\\system\\l32.exe",
         AutostartRule::None},
        // The base name as a whole argument: the program loads the file.
        {"rundll32.exe abc.exe", nullptr, system, AutostartRule::NameDelete},
        {"rundll32.exe abc.exe,start", nullptr, system, AutostartRule::NameDelete},
        {"abc.exe2", nullptr, system, AutostartRule::None},
        {"", nullptr, system, AutostartRule::None},
        {"abc.exe", nullptr, "abc.exe", AutostartRule::None}, // a path without a folder
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchAutostartCommand(c.data, c.expansion ? c.expansion : c.data, c.file),
                  c.expected)
            << c.data << " for " << c.file;
    }
}

} // namespace
