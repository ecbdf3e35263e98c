// kernel32's Toolhelp process list: CreateToolhelp32Snapshot, Process32First, Process32Next.
#include <cstring>

#include "platform/kernel/call_support.h"
#include "platform/kernel/process_objects.h"
#include "platform/kernel/toolhelp.h"
#include "platform/kernel/win_errors.h"
#include "platform/kernel/win_toolhelp.h"

namespace platform::toolhelp {
namespace {

// Shared by Process32First and Process32Next. The first call rewinds the snapshot's cursor, and
// each successful call hands out the entry at the cursor and then moves the cursor on.
win::BOOL Fill(win::HANDLE snapshot, win::PROCESSENTRY32* entry, bool first) {
    ProcessSnapshot* s = HandleAs<ProcessSnapshot>(snapshot);
    if (!s) return FailCall(win::ERROR_INVALID_HANDLE);
    if (!entry) return FailCall(win::ERROR_INVALID_PARAMETER);
    // A larger dwSize is accepted, but only PROCESSENTRY32's own bytes are cleared and written,
    // and dwSize is put back as the caller gave it.
    if (entry->dwSize < sizeof(win::PROCESSENTRY32)) return FailCall(win::ERROR_BAD_LENGTH);
    if (first) s->next = 0;
    // At the end the cursor stays put, so further Process32Next calls keep failing until
    // Process32First rewinds.
    if (s->next >= s->entries.size()) return FailCall(win::ERROR_NO_MORE_FILES);
    const ProcessSnapshot::Entry& e = s->entries[s->next++];
    const win::DWORD size = entry->dwSize;
    // Zeroing first leaves szExeFile terminated, since at most MAX_PATH - 1 characters are copied
    // into it.
    std::memset(entry, 0, sizeof(win::PROCESSENTRY32));
    entry->dwSize = size;
    entry->th32ProcessID = e.id;
    entry->cntThreads = 1;
    entry->pcPriClassBase = 8; // normal priority
    std::memcpy(entry->szExeFile, e.exeFile.data(), std::min<std::size_t>(e.exeFile.size(), win::MAX_PATH - 1));
    return win::TRUE;
}

} // namespace

win::HANDLE CreateToolhelp32Snapshot(win::DWORD dwFlags, win::DWORD) {
    Machine* machine = CallMachine();
    if (!machine) return win::INVALID_HANDLE_VALUE;
    // The entries are copied here, so processes started or ended afterwards do not appear in this
    // snapshot. The second argument is not used.
    auto snapshot = std::make_unique<ProcessSnapshot>();
    // Only the process list is kept; a snapshot of anything else is empty.
    if (dwFlags & win::TH32CS_SNAPPROCESS) {
        // A Win9x machine lists each full image path; other families list ImageBaseName of it.
        const bool fullPaths = machine->profile().family == Family::Win9x;
        for (const MachineProcess& p : machine->processes()) {
            snapshot->entries.push_back({p.id, fullPaths ? p.image : std::string(ImageBaseName(p.image))});
        }
    }
    return AddHandle(std::move(snapshot));
}

win::BOOL Process32First(win::HANDLE hSnapshot, win::PROCESSENTRY32* lppe) { return Fill(hSnapshot, lppe, true); }

win::BOOL Process32Next(win::HANDLE hSnapshot, win::PROCESSENTRY32* lppe) { return Fill(hSnapshot, lppe, false); }

} // namespace platform::toolhelp
