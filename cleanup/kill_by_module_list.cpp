// KillByModuleList: the NT 5.x way, through psapi.dll.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cleanup/process_kill.h"
#include "cleanup/process_kill_ways.h"
#include "cleanup/system_procs.h"
#include "platform/crt/win_strings.h"

namespace {

// Every running process's id. The list starts at 1024 ids and grows while it comes back
// full, so that no process is missed on a busy machine; empty when psapi fails.
std::vector<win::DWORD> RunningProcessIds(EnumProcessesProc enumProcesses) {
    std::vector<win::DWORD> ids(1024);
    for (;;) {
        const auto bytes = static_cast<win::DWORD>(ids.size() * sizeof(win::DWORD));
        win::DWORD returned = 0;
        enumProcesses(ids.data(), bytes, &returned);
        if (returned < bytes || ids.size() >= 1024 * 64) {
            ids.resize(std::min<std::size_t>(returned / sizeof(win::DWORD), ids.size()));
            return ids;
        }
        ids.assign(ids.size() * 2, 0);
    }
}

void FreeList(ProcessEntry* head) {
    while (head) {
        ProcessEntry* next = head->next;
        std::free(head);
        head = next;
    }
}

// The processes whose executable path can be read, in the system's order; false when a
// node could not be allocated (the list is then freed and empty).
bool ListExecutables(const std::vector<win::DWORD>& ids, GetModuleFileNameExAProc moduleFileName,
                     ProcessEntry** head) {
    ProcessEntry** tail = head;
    for (const win::DWORD id : ids) {
        const win::HANDLE process =
            win::OpenProcess(win::PROCESS_QUERY_INFORMATION | win::PROCESS_VM_READ, win::FALSE, id);
        char name[260] = {};
        const win::DWORD length = process ? moduleFileName(process, nullptr, name, sizeof name) : 0;
        if (process) win::CloseHandle(process);
        if (length == 0) continue;
        auto* node = static_cast<ProcessEntry*>(std::calloc(1, sizeof(ProcessEntry)));
        if (!node) {
            FreeList(*head);
            *head = nullptr;
            return false;
        }
        node->processId = id;
        std::memcpy(node->imagePath, name, sizeof name);
        *tail = node;
        tail = &node->next;
    }
    return true;
}

} // namespace

std::int32_t KillByModuleList(const char* path) {
    const win::HMODULE psapi = win::LoadLibraryA("psapi.dll");
    if (!psapi) return 0;
    const auto enumProcesses = LookUpProc<EnumProcessesProc>(psapi, "EnumProcesses");
    if (!enumProcesses) return 0;
    const std::vector<win::DWORD> ids = RunningProcessIds(enumProcesses);
    if (ids.empty()) return 0;
    const auto moduleFileName = LookUpProc<GetModuleFileNameExAProc>(psapi, "GetModuleFileNameExA");
    if (!moduleFileName) return 0;
    ProcessEntry* head = nullptr;
    if (!ListExecutables(ids, moduleFileName, &head)) return 1;
    const std::size_t length = std::strlen(path);
    for (const ProcessEntry* node = head; node; node = node->next) {
        // The whole path, letter case aside: a longer path that merely begins with it is
        // another file.
        if (strnlen(node->imagePath, sizeof node->imagePath) != length || win::_memicmp(node->imagePath, path, length) != 0) {
            continue;
        }
        const win::HANDLE process =
            win::OpenProcess(win::PROCESS_TERMINATE | win::PROCESS_QUERY_INFORMATION, win::FALSE, node->processId);
        if (!process) continue;
        const bool ended = win::TerminateProcess(process, 0) != 0;
        win::CloseHandle(process);
        if (ended) win::Sleep(500);
    }
    FreeList(head);
    return 1;
}
