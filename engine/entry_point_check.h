// The program's one file checker: is the file one of the known trojan files of the entry-point
// signature table? On a match it counts the file, closes it, has the autostart entries that
// start it cleaned, and (outside the memory pass) carries out the action on it.
//
// Two ways in. The normal way tests the file. The pending-action way is taken while the memory
// pass walks again the file of a process it has just terminated (memoryAction set and a main
// window present): the file is known to be infected, and only the action is carried out.
#pragma once

inline constexpr char EntryPointThreatName[] = "W32/Crypt.Trojan"; // the FileChecker's name

// 1 when a record matched on the normal way; 0 when the file cannot be opened, is not a PE
// image the reader accepts, matched nothing, or when the pending-action way was taken.
// `threatName` names the action's lines on the pending-action way only.
int CheckEntryPointSignatures(const char* threatName, const char* path);

// Whether the file at `path` is one of the trojan's files, tested alone: nothing counted,
// reported, cleaned or done to it, and the headers of a check in progress stay as they are.
// False when the file cannot be opened or read.
bool IsTrojanFile(const char* path);
