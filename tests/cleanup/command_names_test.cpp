// Which commands name a file: its whole path at the start, or its base name as a whole token.
#include "cleanup/command_names.h"

#include <gtest/gtest.h>

namespace {

// The match ignores case, allows one leading quote, and needs the path to end at the end of the
// command, a blank, a tab, a comma or a quote.
TEST(CommandNames, TheWholePathAtTheStartOfTheCommand) {
    const struct {
        const char* command;
        const char* file;
        bool names;
    } cases[] = {
        // Named: the path ends at the end, a blank before arguments, a quote, a comma, a tab.
        {"C:\\Program", "c:\\program", true},
        {"c:\\windows\\system\\abc.exe /run", "c:\\windows\\system\\abc.exe", true},
        {"c:\\windows\\system\\abc.exe -s", "c:\\windows\\system\\abc.exe", true},
        {"c:\\windows\\system\\abc.exe c:\\data\\x.txt", "c:\\windows\\system\\abc.exe", true},
        {"c:\\windows\\system\\abc.exe \\\\server\\share", "c:\\windows\\system\\abc.exe", true},
        {"c:\\windows\\system\\abc.exe\t/q", "c:\\windows\\system\\abc.exe", true},
        {"c:\\windows\\system\\abc.exe,1", "c:\\windows\\system\\abc.exe", true},
        {"\"C:\\WINDOWS\\SYSTEM\\ABC.EXE\" -s", "c:\\windows\\system\\abc.exe", true},
        {"\"c:\\windows\\system\\abc.exe", "c:\\windows\\system\\abc.exe", true},
        {"C:\\Program Files\\x.exe", "C:\\Program Files\\x.exe", true},
        // Not named: another file that begins with the same text.
        {"\"C:\\Program Files\\Guard\\guard.exe\" /tray", "c:\\program", false},
        {"C:\\Program Files\\Audio\\mixer.exe", "c:\\program", false},
        {"C:\\Program Files\\Audio\\mixer.exe /x", "c:\\program", false},
        {"c:\\windows\\system\\abc.exe.bak", "c:\\windows\\system\\abc.exe", false},
        {"c:\\windows\\system\\abcd.exe", "c:\\windows\\system\\abc.exe", false},
        {"c:\\windows\\system\\abc.exe\\x.exe", "c:\\windows\\system\\abc.exe", false},
        {"\"c:\\program files\\a.exe\"", "c:\\program", false},
        {"x c:\\windows\\system\\abc.exe", "c:\\windows\\system\\abc.exe", false},
        {"c:\\windows", "c:\\windows\\system\\abc.exe", false},
        {"", "c:\\abc.exe", false},
        {"c:\\abc.exe", "", false},
    };
    // On a failure each case reports its command and its file.
    for (const auto& c : cases) {
        EXPECT_EQ(CommandNamesPath(c.command, c.file), c.names) << c.command << " for " << c.file;
    }
}

// The name must stand alone: before it the start, a backslash, a blank, a tab, a quote or a comma;
// after it the end, a comma, a blank, a tab or a quote, so a following dot, digit or colon rejects
// the match and case is ignored.
TEST(CommandNames, TheBaseNameAsAWholeToken) {
    const struct {
        const char* command;
        const char* name;
        bool names;
    } cases[] = {
        {"evil.dll", "evil.dll", true},
        {"rundll32.exe evil.dll,Start", "evil.dll", true},
        {"rundll32.exe \"evil.dll\",Start", "evil.dll", true},
        {"rundll32.exe x.dll,evil.dll", "evil.dll", true},
        {"\\windows\\system\\EVIL.DLL", "evil.dll", true},
        {"evil.dll\t/s", "evil.dll", true},
        {"run.exe\tevil.dll", "evil.dll", true},
        {"SysTray.Exe", "ray.exe", false},
        {"Rundll32.exe shell32.dll,Control_RunDLL", "l32.exe", false},
        {"rundll32.exe notevil.dll,Start", "evil.dll", false},
        {"evil.dll.bak", "evil.dll", false},
        {"evil.dll2", "evil.dll", false},
        {"evil.dll:stream", "evil.dll", false},
        {"", "evil.dll", false},
        {"evil.dll", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandNamesBaseName(c.command, c.name), c.names)
            << c.command << " for " << c.name;
    }
}

} // namespace
