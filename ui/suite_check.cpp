#include "ui/suite_check.h"

#include "platform/registry/win_registry.h"

bool IsSuiteInstalled() {
    win::HKEY key = nullptr;
    if (win::RegOpenKeyExA(win::HKEY_LOCAL_MACHINE, SuiteKey, 0, win::KEY_READ, &key) != win::ERROR_SUCCESS)
        return false;
    win::DWORD type = 0;
    win::DWORD size = 0;
    if (win::RegQueryValueExA(key, SuiteValue, nullptr, &type, nullptr, &size) != win::ERROR_SUCCESS) {
        win::RegCloseKey(key);
        return false;
    }
    // The folder itself is not used. Handing the call the value's own size with a 300-byte
    // buffer would let a longer value (a deep installation folder) be written past the
    // buffer's end; the size is clamped to the buffer instead, and a value that does not fit
    // (ERROR_MORE_DATA) is there all the same: the suite is installed.
    win::BYTE folder[300] = {};
    if (size > sizeof(folder)) size = sizeof(folder);
    const win::LSTATUS read = win::RegQueryValueExA(key, SuiteValue, nullptr, &type, folder, &size);
    if (read != win::ERROR_SUCCESS && read != win::ERROR_MORE_DATA) {
        win::RegCloseKey(key);
        return false;
    }
    return win::RegCloseKey(key) == win::ERROR_SUCCESS;
}
