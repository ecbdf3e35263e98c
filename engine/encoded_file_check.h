// The encoded-file check of the program: a file that begins with "begin" is run against the
// built-in encoded-file table; a match is counted in filesInfected and handed to
// ApplyEncodedFileAction under the matched record's name. Its one caller is
// PurgeStartupEntries, which runs it on the hosts file each time an infected file is found.
// Process-wide working storage (windows, working buffer, once-flag): not re-entrant.
#pragma once

#include "engine/encoded_matcher.h"

// 1 when a record matched (whatever the action then did); 0 when the file cannot be opened or
// matches no record. `threatName` plays no part: the lines name the matched record.
int CheckEncodedFile(const char* threatName, const char* path);

// XORs the first patternLength bytes of the first record's pattern with 0x55, in place.
// CheckEncodedFile runs it once per process, before its first check.
void UnscrambleEncodedPatterns();
// Whether the once-flag has been set (the table holds its patterns in clear).
bool EncodedPatternsUnscrambled();

// The steps on an open run-time descriptor. MatchEncodedSignatures remembers the matched
// record's name (MatchedEncodedName) for the action; CheckEncodedFile counts the file in
// filesInfected, once per path and scan.
int IsBeginFile(int fd);
int MatchEncodedSignatures(int fd);
const char* MatchedEncodedName();

// The working storage all calls share.
extern engine::EncodedWindows encodedWindows;
