// Registry values of any type, name and length in a Run key, searched by CleanAutostartKey for
// an infected file: nothing may be read or written outside its buffer, whatever the data.
// Input: one byte choosing the infected file, then values as
//   type (1 byte), name length (1 byte), data length (2 bytes, little-endian), name, data.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cleanup/autostart_cleanup.h"
#include "platform/kernel/clock.h"
#include "platform/machine/builder.h"
#include "platform/registry/win_registry.h"
#include "state/scan_state.h"

namespace {

platform::BuiltMachine& TheMachine() {
    static platform::BuiltMachine machine = [] {
        platform::UseVirtualClock();
        return platform::MachineBuilder().Install();
    }();
    return machine;
}

constexpr const char* kFiles[] = {
    "C:\\WINDOWS\\system32\\abc.exe", "c:\\windows\\system\\abc.exe", "C:\\temp\\abc.exe",
    "C:\\WINDOWS\\system32\\a", "abc.exe", "C:\\",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)TheMachine();
    if (size == 0) return 0;
    // A fresh Run key for every input.
    win::RegDeleteKeyA(win::HKEY_LOCAL_MACHINE, RunKeyPath);
    win::HKEY key = nullptr;
    if (win::RegCreateKeyExA(win::HKEY_LOCAL_MACHINE, RunKeyPath, 0, nullptr, 0, win::KEY_ALL_ACCESS,
                             nullptr, &key, nullptr) != win::ERROR_SUCCESS) {
        return 0;
    }
    std::size_t at = 1;
    while (size - at >= 4) {
        const win::DWORD type = data[at];
        const std::size_t nameLength = data[at + 1];
        const std::size_t dataLength = data[at + 2] | (data[at + 3] << 8);
        at += 4;
        if (size - at < nameLength + dataLength) break;
        const std::string name(reinterpret_cast<const char*>(data + at), nameLength);
        win::RegSetValueExA(key, name.c_str(), 0, type, data + at + nameLength,
                            static_cast<win::DWORD>(dataLength));
        at += nameLength + dataLength;
    }
    win::RegCloseKey(key);

    scanState = ScanState{};
    scanState.examinedFilePath.Set(kFiles[data[0] % std::size(kFiles)]);
    if (data[0] & 0x80) scanState.autostartValueName.Set("abc");
    CleanAutostartKey(win::HKEY_LOCAL_MACHINE, RunKeyPath);
    return 0;
}
