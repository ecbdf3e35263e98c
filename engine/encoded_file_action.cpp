// ApplyEncodedFileAction: the encoded-file form of the action, one attempt.
#include "engine/action_lines.h"
#include "engine/disinfection_actions.h"
#include "platform/kernel/win_files.h"
#include "state/notifications.h"
#include "state/scan_state.h"

void ApplyEncodedFileAction(const char* path, const char* threatName) {
    switch (scanState.action) {
    // Both removal values make one delete attempt; a failure is reported as "Remove failed", with
    // no retry.
    case ActionRemove:
    case ActionDelete:
        if (win::DeleteFileA(path)) {
            ReportRemoved(path, threatName);
        } else {
            ReportOutcome(action_lines::RemoveFailed, path, threatName);
        }
        return;
    case ActionRename:
        return RenameInfectedFile(path, threatName);
    case ActionLeave:
        // The names come from scanState, not from the arguments; CheckEncodedFile sets them to the
        // path and the matched record's name before calling.
        ReportOutcome(action_lines::LeftEncoded, scanState.displayPath.c_str(),
                      scanState.threatName.c_str());
        return;
    // Any other action value reports nothing.
    default:
        return;
    }
}
