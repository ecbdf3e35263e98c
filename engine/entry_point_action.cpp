// ApplyAction: the entry-point form of the action.
#include "cleanup/process_kill.h"
#include "cleanup/reboot_removal.h"
#include "engine/action_lines.h"
#include "engine/disinfection_actions.h"
#include "platform/kernel/win_files.h"
#include "state/notifications.h"
#include "state/scan_state.h"

namespace {

void Remove(const char* path, const char* threatName) {
    // Archive alone clears read-only, hidden and system, which would refuse the deletion.
    if (!win::SetFileAttributesA(path, win::FILE_ATTRIBUTE_ARCHIVE)) {
        ReportOutcome(action_lines::UnableToRemove, scanState.displayPath.c_str(),
                      scanState.threatName.c_str());
        return;
    }
    if (win::DeleteFileA(path)) return ReportRemoved(path, threatName);
    // Still in use: end the process that runs it, then try once more.
    if (KillProcessByPath(path) != 0 && win::DeleteFileA(path))
        return ReportRemoved(path, threatName);
    // The line stands before the scheduling, whatever the scheduling then achieves.
    ReportOutcome(action_lines::UnableToRemove, path, threatName);
    // A failed scheduling must not take back the restart that an earlier file's scheduled
    // removal needs: only a success is stored.
    if (const std::int32_t scheduled = ScheduleDeleteAtReboot(path)) {
        scanState.restartNeeded = scheduled;
    }
}

} // namespace

void ApplyAction(const char* path, const char* threatName) {
    switch (scanState.action) {
    case ActionRemove:
    case ActionDelete:
        return Remove(path, threatName);
    case ActionRename:
        return RenameInfectedFile(path, threatName);
    case ActionLeave:
        ReportOutcome(action_lines::Left, scanState.displayPath.c_str(),
                      scanState.threatName.c_str());
        return;
    default:
        return;
    }
}
