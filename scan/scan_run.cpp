#include "scan/scan_run.h"

#include "cleanup/memory_scan.h"
#include "cleanup/reboot_removal.h"
#include "platform/kernel/win_files.h"
#include "scan/walker.h"
#include "state/notifications.h"
#include "state/scan_state.h"
#include "ui/show_message.h"

namespace {

constexpr char EveryFixedDrive[] = "!:";
constexpr win::UINT YesNoQuestion = 36; // MB_YESNO | MB_ICONQUESTION
constexpr int AnswerYes = 6;

void WalkFixedDrives() {
    // A: and B: are never walked, even as fixed drives.
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        const char root[] = {letter, ':', '\\', 0};
        if (win::GetDriveTypeA(root) != win::DRIVE_FIXED) continue;
        FixedText<260> pattern;
        pattern.Set(root);
        pattern.Append("*.*");
        // The loop does not test stopRequested: after a stop every walk returns at its first
        // entry. A walk's result (also -1) does not end the loop.
        WalkDirectory(pattern.c_str());
        WalkProgramFilesFollowUp();
    }
}

void WalkScanRoot() {
    FixedText<260> pattern;
    // A root too long for the pattern is not walked at all: a cut pattern would name another
    // folder.
    if (pattern.Set(scanState.scanRoot.view()) && pattern.Append("\\*.*"))
        WalkDirectory(pattern.c_str());
    WalkProgramFilesFollowUp();
}

} // namespace

void WalkProgramFilesFollowUp() {
    if (scanState.programFilesPending != 1 || scanState.programFilesVisited != 0) return;
    FixedText<260> pattern; // the walk may rewrite programFilesPattern (never for this pattern)
    pattern.Set(scanState.programFilesPattern.view());
    WalkDirectory(pattern.c_str());
    scanState.programFilesPending = 0;
}

void ReportScanStatistics() {
    scanState.keepReportList = true;
    if (scanState.filesInfected > 0) ReportLine(" ");
    ReportLine("Scanning statistics");
    ReportLine("------------------------------");
    ReportLine("Total files scanned\t\t:  %d", scanState.filesScanned);
    ReportLine("Total files infected\t\t:  %d", scanState.filesInfected);
    if (ShowRemovedTotal == 1) ReportLine("Total files removed\t\t:  %d", scanState.filesRemoved);
    // Only a scan that passed over something says so: a normal run's list stays as it was.
    if (scanState.skipped.count() > 0)
        ReportLine("Total files skipped\t\t:  %d", scanState.skipped.count());
}

std::int32_t RunScan() {
    // A stop confirmed before the run began ends it before any file is touched.
    if (!scanState.scanRoot.empty() && !scanState.stopRequested) {
        ScanMemory();
        if (scanState.scanRoot == EveryFixedDrive) {
            WalkFixedDrives();
        } else {
            WalkScanRoot();
        }
    }
    ReportScanStatistics();
    ShowProgressPath(scanState.stopRequested ? "Scanning terminated" : "Scanning completed");
    if (scanState.restartNeeded != 0 &&
        ShowMessage("The system has to be restarted to remove the virus completely from your "
                    "system. \n\n Restart now?",
                    AppTitle, YesNoQuestion) == AnswerYes) {
        RestartWindows();
    }
    return 1;
}
