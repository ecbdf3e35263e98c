// What the two forms of the action share: the report lines (path, five blanks, threat name,
// one blank, outcome) and the rename.
#pragma once

namespace action_lines {

inline constexpr char Removed[] = "%s     %s removed";
inline constexpr char UnableToRemove[] = "%s     %s Unable to remove";
inline constexpr char RemoveFailed[] = "%s     %s Remove failed";
inline constexpr char Renamed[] = "%s     %s renamed";
inline constexpr char RenameFailed[] = "%s     %s Rename failed";
inline constexpr char Left[] = "%s     %s not disinfected as per user's selection";
inline constexpr char LeftEncoded[] = "%s     %s Not Disinfected As Per User's Selection";

} // namespace action_lines

// Reports one outcome line (one of action_lines) about the file at `path`, unless this scan has
// already reported the same outcome for that path: a file met again says nothing new.
void ReportOutcome(const char* format, const char* path, const char* threatName);
// Counts the removal (once per path and scan) and reports it.
void ReportRemoved(const char* path, const char* threatName);
// Moves the file to its RenameTarget and reports "renamed" or "Rename failed".
void RenameInfectedFile(const char* path, const char* threatName);
