/*
 * Maps each skip reason to the short text a skipped-entries report shows.
 */
#include "state/skipped_entries.h"

const char* SkipReasonText(SkipReason reason) {
    switch (reason) {
    case SkipReason::PathTooLong:
        return "path too long";
    case SkipReason::FolderUnlisted:
        return "folder cannot be listed";
    case SkipReason::FileUnreadable:
        return "file cannot be opened";
    }
    // Reached only for a value outside the enum, which gets an empty text.
    return "";
}
