// The state of the scan that the checks, the cleanup, the scan driver and the main window
// share: one process-wide record, zero at load except memoryMode, never reset between scans
// (there is one scan per program run). Everything runs on the user-interface thread.
#pragma once

#include "platform/win_types.h"
#include "state/file_tally.h"
#include "state/fixed_text.h"
#include "state/name_set.h"
#include "state/skipped_entries.h"

#include <cstdint>

// What is done with an infected file.
using ActionCode = std::int32_t;
inline constexpr ActionCode ActionRemove = 100;
inline constexpr ActionCode ActionRename = 101;
inline constexpr ActionCode ActionDelete = 102; // removes, as 100 does
inline constexpr ActionCode ActionLeave = 103;
// Any other value: no action.

struct ScanState {
    ActionCode action = 0;          // 100 from the Scan command on
    win::HWND mainWindow = nullptr; // receiver of both notifications; null before the Scan command
    FixedText<500> reportLine;      // the line being reported
    FixedText<260> displayPath;     // path or status shown in the current-file label
    FixedText<260> threatName;      // threat name of the last match
    FixedText<260> scanRoot;        // what to walk; "!:" is every local fixed drive
    bool stopRequested = false;     // the user asked to terminate the scan
    bool keepReportList = false;    // set when the statistics begin: the list is no longer emptied
    win::BOOL scanRunning = 0;      // a scan is in progress
    std::int32_t restartNeeded = 0; // non-zero: the run ends with the restart question
    FixedText<260> programFilesPattern; // the follow-up walk of a drive's Program Files folder
    std::int32_t programFilesPending = 0;
    std::int32_t programFilesVisited = 0;
    std::int32_t filesScanned = 0;     // "Total files scanned"
    std::int32_t filesInfected = 0;    // "Total files infected"
    std::int32_t filesRemoved = 0;     // "Total files removed"
    bool processInfected = false;      // the process file just walked matched
    bool memoryMode = true;            // files come from running processes, not the drive walk
    std::int32_t memoryAction = 0;     // action for a file found by the memory pass
    FixedText<128> autostartValueName; // Run value name to delete from Run and RunServices
    FixedText<261> examinedFilePath;   // the file under examination
    FileTally tally;                   // what the scan has already counted and said per file
    SkippedEntries skipped;            // what the scan could not look at: "Total files skipped"
    bool machineUnsaved = false;       // a change to the machine could not be kept
    NameSet servicesDeletedByName;     // services the memory pass stopped and deleted by name
};

extern ScanState scanState;

// Fixed settings and texts.
inline constexpr int ShowRemovedTotal = 1;    // the statistics include "Total files removed"
inline constexpr win::UINT ScanTimerId = 100; // the one-shot timer that starts the run
inline constexpr char AppTitle[260] = "Scrubwell Ver 1.0";
inline constexpr char ThreatFamilyName[260] = "W32/Crypt";
