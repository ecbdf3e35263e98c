// The lines of the registry cleaning: "System Registry", five blanks, the threat name, then the
// outcome. Both are reported only when there is a main window.
#pragma once

// "System Registry     %s removed": a value or key deleted.
void ReportRegistryRemoval(const char* threatName);
// "System Registry     %s Remove failed": a value or key of the trojan's that is there and could
// not be deleted (a registry that cannot be written, a key the system refuses).
void ReportRegistryRemoveFailed(const char* threatName);
