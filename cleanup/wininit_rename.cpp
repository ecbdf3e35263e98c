// AddWininitRename: an entry in the [rename] section of wininit.ini, which Windows 9x
// carries out at its next start.
#include "cleanup/reboot_removal.h"
#include "platform/crt/win_crt.h"
#include "platform/crt/win_strings.h"
#include "platform/kernel/win_files.h"
#include "platform/kernel/win_system.h"

#include <cstring>
#include <string>

namespace {

// One write of the whole text; false when it fell short.
bool Write(int fd, const char* text) {
    const auto length = static_cast<unsigned>(std::strlen(text));
    return win::_write(fd, text, length) == static_cast<int>(length);
}

bool WriteEntry(int fd, const char* name, const char* path) {
    return Write(fd, name) && Write(fd, "=") && Write(fd, path) && Write(fd, "\r\n");
}

// A new wininit.ini with the section and the entry. A file left half-written could name a
// shorter path than the one meant, so a failed write takes the new file away again.
std::int32_t CreateWininit(const char* file, const char* name, const char* path) {
    const int fd =
        win::_open(file, win::_O_WRONLY | win::_O_APPEND | win::_O_CREAT | win::_O_BINARY, 0x180);
    if (fd == -1) return 0;
    const bool written = Write(fd, "[rename]\r\n") && WriteEntry(fd, name, path);
    win::_close(fd);
    if (!written) win::DeleteFileA(file);
    return written ? 1 : 0;
}

// Copies the working copy's lines into the emptied file, with the entry as the last line of
// the [rename] section (made at the end when there is none).
bool Rewrite(win::FILE* copy, int fd, const char* name, const char* path) {
    bool seenRename = false;
    bool inserted = false;
    bool lineEnded = true; // the last text written ends a line
    char line[648];
    while (win::fgets(line, sizeof line, copy)) {
        if (!inserted) {
            if (!seenRename) {
                seenRename = win::_strnicmp(line, "[rename]", 8) == 0;
            } else if (line[0] == '[') {
                if (!WriteEntry(fd, name, path)) return false;
                inserted = true;
            }
        }
        if (!Write(fd, line)) return false;
        const std::size_t length = std::strlen(line);
        lineEnded = length > 0 && line[length - 1] == '\n';
    }
    if (inserted) return true;
    // A last line without a line break is ended first, or the entry would continue it.
    if (!lineEnded && !Write(fd, "\r\n")) return false;
    if (!seenRename && !Write(fd, "[rename]\r\n")) return false;
    return WriteEntry(fd, name, path);
}

// Whether the [rename] section already holds the entry (compared without regard to case, as
// Windows reads the file): it is not written a second time.
bool HasEntry(const char* file, const char* name, const char* path) {
    win::FILE* in = win::fopen(file, "r");
    if (!in) return false;
    const std::string entry = std::string(name) + "=" + path;
    bool inRename = false;
    bool found = false;
    char line[648];
    while (!found && win::fgets(line, sizeof line, in)) {
        std::size_t length = std::strlen(line);
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
            line[--length] = 0;
        if (line[0] == '[') {
            inRename = win::_strnicmp(line, "[rename]", 8) == 0;
        } else if (inRename) {
            found = length == entry.size() && win::_strnicmp(line, entry.c_str(), length) == 0;
        }
    }
    win::fclose(in);
    return found;
}

} // namespace

std::int32_t AddWininitRename(const char* name, const char* path) {
    char windows[350] = {};
    const win::UINT n = win::GetWindowsDirectoryA(windows, sizeof windows);
    if (n == 0 || n >= sizeof windows) return 0;
    const std::string file = std::string(windows) + "\\wininit.ini";
    if (win::_access(file.c_str(), 0) != 0) return CreateWininit(file.c_str(), name, path);
    if (HasEntry(file.c_str(), name, path)) return 1;

    char temp[260] = {};
    const win::DWORD t = win::GetTempPathA(sizeof temp, temp);
    if (t == 0 || t >= sizeof temp) return 0;
    const std::string workingCopy = std::string(temp) + "wininit.ini";
    // Without a fresh copy an older one would be written back over the file.
    if (!win::CopyFileA(file.c_str(), workingCopy.c_str(), win::FALSE)) return 0;
    win::FILE* copy = win::fopen(workingCopy.c_str(), "r");
    if (!copy) return 0;
    const int fd = win::_open(file.c_str(), win::_O_WRONLY | win::_O_TRUNC | win::_O_BINARY, 0x180);
    if (fd == -1) {
        win::fclose(copy);
        return 0;
    }
    const bool written = Rewrite(copy, fd, name, path);
    win::_close(fd);
    win::fclose(copy);
    // A file cut off in the middle would lose the entries of other programs: the working
    // copy still holds the old content, byte for byte.
    if (!written) win::CopyFileA(workingCopy.c_str(), file.c_str(), win::FALSE);
    return written ? 1 : 0;
}
