#include "engine/entry_point_check.h"

#include "cleanup/autostart_cleanup.h"
#include "engine/disinfection_actions.h"
#include "engine/pe_reader.h"
#include "engine/signature_matcher.h"
#include "platform/crt/win_crt.h"
#include "platform/kernel/win_time.h"
#include "state/notifications.h"
#include "state/scan_state.h"

namespace {

// The file under examination; closed at most once.
class OpenFile {
  public:
    explicit OpenFile(const char* path) : fd_(win::_open(path, win::_O_RDONLY | win::_O_BINARY)) {}
    ~OpenFile() { Close(); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    bool is_open() const { return fd_ != -1; }
    int fd() const { return fd_; }
    void Close() {
        if (fd_ != -1) win::_close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

int PendingAction(const char* threatName, const char* path) {
    scanState.action = scanState.memoryAction;
    // Fixed, and before the action: the process is what was removed from memory.
    ReportLine("System Memory    W32/Crypt.Trojan removed");
    win::Sleep(1000);
    ApplyAction(path, threatName);
    scanState.examinedFilePath.Clear();
    return 0;
}

} // namespace

int CheckEntryPointSignatures(const char* threatName, const char* path) {
    if (scanState.memoryAction != 0 && scanState.mainWindow != nullptr) {
        return PendingAction(threatName, path);
    }
    // Until a first infection is counted, no autostart name is carried from file to file.
    if (scanState.filesInfected == 0) scanState.autostartValueName.Clear();

    OpenFile file(path);
    if (!file.is_open()) {
        // Locked or inaccessible: not examined, and the scan says so at its end. A process's
        // file that cannot be read is the memory pass's business, not the drive scan's.
        if (!scanState.memoryMode) scanState.skipped.Add(path, SkipReason::FileUnreadable);
        return 0;
    }
    scanState.examinedFilePath.Clear();
    // A path the field cannot hold whole is not kept: a cut path would be a prefix of other
    // paths, and the autostart search would take their commands for this file's.
    if (!scanState.examinedFilePath.Set(path)) scanState.examinedFilePath.Clear();

    const long length = win::_filelength(file.fd());
    if (length == -1) return 0;
    if (!ReadPeFileHeader(file.fd()) || !ReadPeSectionTable(file.fd())) return 0;

    const int index = FindEntryPointSignature(file.fd(), static_cast<std::int32_t>(length));
    if (index == NoSignatureMatched) {
        scanState.examinedFilePath.Clear();
        return 0;
    }
    // A file met twice in one scan (by the memory pass and the drive walk, or in a Program
    // Files folder walked twice) counts once.
    if (scanState.tally.FirstInfected(path)) ++scanState.filesInfected;
    file.Close(); // before the cleanup and the action: an open file cannot be removed
    const EntryPointSignature record =
        SignatureTable::BuiltIn().Record(static_cast<std::size_t>(index));
    FixedText<SignatureNameSize> name;
    name.Set(record.name());
    PurgeStartupEntries(name.c_str());

    scanState.threatName.Set(name.view());
    scanState.displayPath.Set(path);
    if (scanState.memoryMode) {
        // The memory pass decides what follows; examinedFilePath keeps the path.
        scanState.processInfected = true;
        return 1;
    }
    ApplyAction(path, name.c_str());
    scanState.examinedFilePath.Clear();
    return 1;
}
