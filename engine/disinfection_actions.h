// What is done with an infected file, by scanState.action: remove (100, 102), rename (101) or
// leave (103); any other value does nothing. Every outcome is one line in the results list, of
// the form path, five blanks, threat name, one blank, outcome.
#pragma once

#include <string>

// The entry-point form, for files found by the entry-point check. It fights for the removal:
// resets the attributes, deletes; when that fails, terminates a process that runs the file
// and deletes again; as a last resort reports "Unable to remove" and schedules the removal
// for the next start of Windows.
void ApplyAction(const char* path, const char* threatName);

// The encoded-file form, for the hosts file: one deletion, no attribute change, no process
// termination, no removal at reboot.
void ApplyEncodedFileAction(const char* path, const char* threatName);

// The rename target: the path with the character right after its last "." replaced by "V"
// (a.exe becomes a.Vxe). The dot may belong to a folder name; a path without a dot is its own
// target; a path ending in its dot gets the "V" appended.
std::string RenameTarget(const char* path);
