#include "cleanup/memory_scan.h"

#include "cleanup/platform_probe.h"
#include "cleanup/process_kill.h"
#include "cleanup/reboot_removal.h"
#include "cleanup/service_keys.h"
#include "cleanup/service_search.h"
#include "cleanup/system_procs.h"
#include "platform/crt/win_crt.h"
#include "platform/kernel/win_kernel.h"
#include "platform/resources/win_resources.h"
#include "platform/services/win_services.h"
#include "platform/user/win_user.h"
#include "scan/walker.h"
#include "state/scan_state.h"
#include "ui/show_message.h"

#include <cstring>
#include <new>

std::int32_t memoryRestartNeeded = 0;

namespace {

constexpr win::DWORD TerminateAccess =
    win::PROCESS_TERMINATE | win::PROCESS_QUERY_INFORMATION; // 0x401
constexpr win::DWORD ModuleReadAccess =
    win::PROCESS_QUERY_INFORMATION | win::PROCESS_VM_READ; // 0x410
constexpr std::size_t MaxProcessIds = 1024;
constexpr std::size_t ModulePathSize = 260;
constexpr win::UINT RestartQuestionFlags = 65; // MB_OKCANCEL | MB_ICONINFORMATION
constexpr int AnswerOk = 1;

// The pass's process list: nodes appended at the tail, zero-filled, all freed when it goes.
class ProcessList {
  public:
    ProcessList() = default;
    ProcessList(const ProcessList&) = delete;
    ProcessList& operator=(const ProcessList&) = delete;
    ~ProcessList() {
        while (head_ != nullptr) {
            ProcessEntry* next = head_->next;
            delete head_;
            head_ = next;
        }
    }
    ProcessEntry* head() const { return head_; }
    // Null when the node cannot be allocated.
    ProcessEntry* Append(win::DWORD id, const char* image, std::size_t imageBytes) {
        auto* node = new (std::nothrow) ProcessEntry{};
        if (node == nullptr) return nullptr;
        node->processId = id;
        // At most 260 bytes of the image path; the rest of the zero-filled field terminates it.
        std::memcpy(node->imagePath, image,
                    imageBytes < ModulePathSize ? imageBytes : ModulePathSize);
        (tail_ != nullptr ? tail_->next : head_) = node;
        tail_ = node;
        return node;
    }

  private:
    ProcessEntry* head_ = nullptr;
    ProcessEntry* tail_ = nullptr;
};

class Handle {
  public:
    explicit Handle(win::HANDLE h) : h_(h) {}
    ~Handle() {
        if (h_ != nullptr && h_ != win::INVALID_HANDLE_VALUE) win::CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    win::HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr && h_ != win::INVALID_HANDLE_VALUE; }

  private:
    win::HANDLE h_;
};

bool Terminate(win::DWORD processId) {
    Handle process(win::OpenProcess(TerminateAccess, win::FALSE, processId));
    return process && win::TerminateProcess(process.get(), 0);
}

// Walks the process's file again with the action pending: the entry-point check then reports
// the process and carries the action out on the file.
void WalkWithPendingAction(const char* imagePath) {
    scanState.memoryAction = scanState.action;
    WalkDirectory(imagePath);
    scanState.memoryAction = 0;
}

// Whether the walk of the process's file (memory mode) found it infected.
bool ProcessFileInfected(const char* imagePath) {
    if (win::_access(imagePath, 4) != 0) return false; // not readable: passed over
    WalkDirectory(imagePath);
    return scanState.processInfected;
}

bool IsRemovingAction(ActionCode action) {
    return action == ActionRemove || action == ActionRename || action == ActionDelete;
}

// Enables SeDebugPrivilege, so that a protected process opens on the next try.
void EnableDebugPrivilege() {
    win::HANDLE token = nullptr;
    if (!win::OpenProcessToken(win::GetCurrentProcess(),
                               win::TOKEN_ADJUST_PRIVILEGES | win::TOKEN_QUERY, &token)) {
        win::MessageBoxA(nullptr, "false", "TEMP", 0);
        return;
    }
    win::TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = win::SE_PRIVILEGE_ENABLED;
    if (win::LookupPrivilegeValueA(nullptr, win::SE_DEBUG_NAME, &privileges.Privileges[0].Luid)) {
        win::AdjustTokenPrivileges(token, win::FALSE, &privileges, 0, nullptr, nullptr);
    }
    win::CloseHandle(token);
}

win::HANDLE OpenForModulePath(win::DWORD processId) {
    win::HANDLE process = win::OpenProcess(ModuleReadAccess, win::FALSE, processId);
    if (process == nullptr && win::GetLastError() == win::ERROR_ACCESS_DENIED) {
        EnableDebugPrivilege();
        process = win::OpenProcess(ModuleReadAccess, win::FALSE, processId);
    }
    return process;
}

// The service a process file runs as: its base name without the extension.
FixedText<260> ServiceNameOf(const char* imagePath) {
    const char* slash = std::strrchr(imagePath, '\\');
    FixedText<260> name;
    name.Set(slash != nullptr ? slash + 1 : imagePath);
    if (const char* dot = std::strrchr(name.c_str(), '.'))
        name.Set(std::string_view(name.c_str(), static_cast<std::size_t>(dot - name.c_str())));
    return name;
}

// A trojan process that TerminateProcess did not end, on the NT family: as a service it is
// stopped and its keys deleted. True when it no longer runs; false marks a restart as needed.
bool StopAsService(const char* imagePath) {
    const std::int32_t generation = GetNtGeneration();
    if (generation != 5 && generation != 6) return false;
    const FixedText<260> service = ServiceNameOf(imagePath);
    if (StopService(service.c_str()) == 1) {
        DeleteServiceKeys(service.c_str());
        return true;
    }
    DeleteServiceKeys(service.c_str());
    memoryRestartNeeded = 1;
    return false;
}

// Ends a trojan process on the NT family. The second termination attempt is made only when
// the first failed: a process that the first attempt ended (or that has ended by itself) can
// be neither opened nor terminated again, and taking that failure for resistance would delete
// the keys of a service named after the file and ask for a restart for nothing.
bool EndTrojanProcessNt(win::DWORD processId, const char* imagePath) {
    if (Terminate(processId)) return true;
    win::HANDLE opened = win::OpenProcess(TerminateAccess, win::FALSE, processId);
    if (opened == nullptr && win::GetLastError() == win::ERROR_INVALID_PARAMETER)
        return true; // no longer runs
    Handle process(opened);
    if (process && win::TerminateProcess(process.get(), 0)) return true;
    return StopAsService(imagePath);
}

} // namespace

std::int32_t ScanMemory9x() {
    win::HMODULE kernel = win::LoadLibraryA("Kernel32.dll");
    if (kernel == nullptr) return 0;
    auto snapshotFn = LookUpProc<CreateToolhelp32SnapshotProc>(kernel, "CreateToolhelp32Snapshot");
    auto firstFn = LookUpProc<Process32Proc>(kernel, "Process32First");
    if (snapshotFn == nullptr || firstFn == nullptr) return 0;
    Handle snapshot(snapshotFn(win::TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return 0;

    ProcessList list;
    win::PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    if (!firstFn(snapshot.get(), &entry)) return 0;
    if (list.Append(entry.th32ProcessID, entry.szExeFile, sizeof entry.szExeFile) == nullptr)
        return 0;
    for (;;) {
        // Looked up anew for every entry, as the function may be found missing.
        auto nextFn = LookUpProc<Process32Proc>(kernel, "Process32Next");
        if (nextFn == nullptr) return 0;
        if (!nextFn(snapshot.get(), &entry)) break;
        if (list.Append(entry.th32ProcessID, entry.szExeFile, sizeof entry.szExeFile) == nullptr)
            return 0;
    }

    std::int32_t survived = 0;
    for (const ProcessEntry* node = list.head(); node != nullptr; node = node->next) {
        if (!ProcessFileInfected(node->imagePath)) continue;
        if (scanState.action == ActionLeave) continue;
        // Only a process that ended is reported as removed from memory: the file of one that
        // still runs is left to the drive walk, which fights for it (and schedules its removal).
        if (!Terminate(node->processId)) {
            survived = 1;
            continue;
        }
        WalkWithPendingAction(node->imagePath);
    }
    return survived;
}

std::int32_t ScanMemoryNt() {
    win::HMODULE psapi = win::LoadLibraryA("psapi.dll");
    if (psapi == nullptr) return 0;
    auto enumFn = LookUpProc<EnumProcessesProc>(psapi, "EnumProcesses");
    if (enumFn == nullptr) return 0;
    win::DWORD ids[MaxProcessIds] = {};
    win::DWORD bytes = 0;
    enumFn(ids, sizeof ids, &bytes);
    const std::size_t count =
        bytes / sizeof(win::DWORD) < MaxProcessIds ? bytes / sizeof(win::DWORD) : MaxProcessIds;
    if (count == 0) return 0;
    auto moduleFn = LookUpProc<GetModuleFileNameExAProc>(psapi, "GetModuleFileNameExA");
    if (moduleFn == nullptr) return 0;

    ProcessList list;
    for (std::size_t i = 0; i < count; ++i) {
        Handle process(OpenForModulePath(ids[i]));
        if (!process) continue;
        char modulePath[ModulePathSize] = {};
        if (moduleFn(process.get(), nullptr, modulePath, ModulePathSize) == 0) continue;
        if (list.Append(ids[i], modulePath, sizeof modulePath) == nullptr) return 0;
    }

    for (const ProcessEntry* node = list.head(); node != nullptr; node = node->next) {
        if (!ProcessFileInfected(node->imagePath)) continue;
        if (!IsRemovingAction(scanState.action)) continue;
        if (EndTrojanProcessNt(node->processId, node->imagePath)) {
            WalkWithPendingAction(node->imagePath);
            // A service whose process was simply ended has stopped with it; its keys go now.
            DeleteServicesOfFile(node->imagePath);
        }
    }
    // Found: a trojan process survived termination and the service stop (the pass runs once per
    // program run, so the flag is this pass's own).
    return memoryRestartNeeded != 0 ? 1 : 0;
}

std::int32_t StopService(const char* name) {
    win::SC_HANDLE manager = win::OpenSCManagerA(nullptr, nullptr, win::SC_MANAGER_ALL_ACCESS);
    if (manager == nullptr) return 0;
    win::SC_HANDLE service = win::OpenServiceA(manager, name, win::SERVICE_ALL_ACCESS);
    if (service == nullptr) {
        win::CloseServiceHandle(manager);
        return 0;
    }
    std::int32_t result = 0;
    win::SERVICE_STATUS status{};
    if (win::ControlService(service, win::SERVICE_CONTROL_STOP, &status)) {
        win::DWORD state = status.dwCurrentState;
        for (int waited = 0;; ++waited) {
            win::SERVICE_STATUS now{};
            if (!win::QueryServiceStatus(service, &now)) break;
            state = now.dwCurrentState;
            if (state != win::SERVICE_STOP_PENDING || waited == StopPendingQueries) break;
            win::Sleep(StopPendingPauseMs);
        }
        result = state == win::SERVICE_STOPPED ? 1 : 0;
    }
    win::CloseServiceHandle(service);
    win::CloseServiceHandle(manager);
    return result;
}

void ScanMemory() {
    const std::int32_t kind = GetPlatformKind();
    scanState.memoryMode = true;
    if (kind == PlatformWin9x) {
        ScanMemory9x();
    } else if (kind == PlatformNt && ScanMemoryNt() != 0) {
        // A trojan process still runs: the drive walk could not remove its file.
        if (memoryRestartNeeded == 1 && ShowMessage("W32/Crypt.Trojan found in memory! registry "
                                                    "entries created by the worm are removed. You "
                                                    "must restart the computer and run this "
                                                    "program to continue scanning.\n\nRestart the "
                                                    "computer now?",
                                                    AppTitle, RestartQuestionFlags) == AnswerOk) {
            RestartWindows();
        }
        win::exit(0);
    }
    scanState.memoryMode = false;
}
