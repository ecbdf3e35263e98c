// The checkers that every file of the walk goes through, in table order: a file is handed to
// each until one reports a match. The program has exactly one, the entry-point check.
#pragma once

#include <cstdint>

struct FileChecker {
    const char* checkName; // threat name passed to the check; null ends the table
    // Examines the file at `path`; non-zero means it matched (and ends the iteration).
    int (*check)(const char* threatName, const char* path);
};

// "W32/Crypt.Trojan" with CheckEntryPointSignatures, then the end entry.
extern const FileChecker FileCheckers[];

// Hands `path` to the checkers in order; stops at the first that matched.
void RunFileCheckers(const char* path);
