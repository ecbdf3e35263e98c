/*
 * Reports each action outcome once per path and outcome through scanState.tally, counts each
 * removal once, and renames infected files to their RenameTarget.
 */
#include "engine/action_lines.h"

#include "engine/disinfection_actions.h"
#include "platform/kernel/win_files.h"
#include "state/notifications.h"
#include "state/scan_state.h"

#include <string>

void ReportOutcome(const char* format, const char* path, const char* threatName) {
    if (scanState.tally.FirstOutcome(path, format)) ReportLine(format, path, threatName);
}

void ReportRemoved(const char* path, const char* threatName) {
    // FirstRemoved stops a path that is removed again in the same scan from being counted twice.
    if (scanState.tally.FirstRemoved(path)) ++scanState.filesRemoved;
    ReportOutcome(action_lines::Removed, path, threatName);
}

void RenameInfectedFile(const char* path, const char* threatName) {
    const std::string target = RenameTarget(path);
    if (win::MoveFileA(path, target.c_str())) {
        ReportOutcome(action_lines::Renamed, path, threatName);
    } else {
        ReportOutcome(action_lines::RenameFailed, path, threatName);
    }
}

std::string RenameTarget(const char* path) {
    std::string target = path;
    const std::size_t dot = target.rfind('.');
    if (dot == std::string::npos) return target;
    // A path ending in its dot gets a "V" appended, so "a." becomes "a.V"; otherwise the next
    // character is replaced, so "a.exe" becomes "a.Vxe".
    if (dot + 1 == target.size()) {
        target += 'V';
    } else {
        target[dot + 1] = 'V';
    }
    return target;
}
