// Terminating the running process whose executable is a given file, so that a file whose
// deletion failed because it is in use can be deleted after all.
#pragma once

#include <cstdint>


// One node of a list of running processes, in the order the system reports them.
struct ProcessEntry {
    std::uint32_t processId = 0;
    char imagePath[340] = {}; // at most 260 characters are ever stored
    ProcessEntry* next = nullptr;
};

// 1 when the caller may try again to delete the file, 0 when termination failed (the user has
// then been told, except on NT 5.x).
std::int32_t KillProcessByPath(const char* path);
