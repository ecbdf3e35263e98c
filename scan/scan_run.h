// The scan itself, run synchronously inside the main window's timer handler: the memory pass,
// then every fixed drive from C: to Z: (or the folder named by scanState.scanRoot), each with
// its Program Files follow-up, then the statistics, the closing words and, when a removal was
// scheduled for the next start of Windows, the restart question.
#pragma once

#include <cstdint>

// Always 1. The memory pass may end the program instead of returning (a trojan process that
// survived on the NT family).
std::int32_t RunScan();

// The walk of the drive's Program Files folder, when the drive has one that the walk itself
// did not reach (programFilesPending and not programFilesVisited).
void WalkProgramFilesFollowUp();

// The closing lines: a blank line when something was infected, then "Scanning statistics",
// the rule and the three totals. From here on the results list keeps every line.
void ReportScanStatistics();
