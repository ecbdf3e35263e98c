// The services that start an infected file: every service key below ControlSet001 and
// ControlSet002 whose ImagePath names the file as a whole path is
// deleted with all its subkeys. A trojan that is not running (an installation at rest, a
// service stopped before the scan) leaves no process for the memory pass to meet, so its
// service would otherwise stay registered and start it again.
#pragma once

#include <cstdint>

// Each deletion is one line, "System Registry     W32/Crypt.Trojan removed", or "... Remove
// failed" when the key stays. Left alone: a service that still runs, and one whose keys the
// memory pass has deleted by name (DeleteServiceKeys) — the pass stops and deletes those itself
// and has said so. The memory pass asks again once it has ended a trojan process, whose service
// then no longer runs. Returns the number of service keys deleted.
std::int32_t DeleteServicesOfFile(const char* filePath);
