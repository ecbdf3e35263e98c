/*
 * Turns registry-cleaning outcomes into report lines through ReportLine, but only while scanState
 * has a main window; otherwise nothing is reported.
 */
#include "cleanup/registry_lines.h"

#include "state/notifications.h"
#include "state/scan_state.h"

void ReportRegistryRemoval(const char* threatName) {
    if (scanState.mainWindow != nullptr) ReportLine("System Registry     %s removed", threatName);
}

void ReportRegistryRemoveFailed(const char* threatName) {
    if (scanState.mainWindow != nullptr)
        ReportLine("System Registry     %s Remove failed", threatName);
}
