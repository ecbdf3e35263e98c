/*
 * Holds the checker table, ended by a null entry, and runs a path through the checkers until one
 * of them returns non-zero.
 */
#include "scan/file_checker.h"

#include "engine/entry_point_check.h"

const FileChecker FileCheckers[] = {
    {EntryPointThreatName, &CheckEntryPointSignatures},
    {nullptr, nullptr},
};

void RunFileCheckers(const char* path) {
    for (const FileChecker* checker = FileCheckers; checker->checkName != nullptr; ++checker) {
        if (checker->check(checker->checkName, path) != 0) return;
    }
}
