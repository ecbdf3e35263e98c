// The registry keys of a service, deleted by name in both stored control sets; the memory pass
// uses it for a trojan process that runs as a service.
#pragma once

#include <cstdint>

// Deletes, in this order, the Enum and Security subkeys and then the service key itself below
// ControlSet001, then the same below ControlSet002; all six are attempted. 1 when at least one
// deletion succeeded, else 0. Other subkeys are not deleted first, so on the NT family a service
// key that has more subkeys stays. A name that is empty or holds a backslash names no single
// service (it would reach the Services key itself or another key) and deletes nothing. When a
// key that is there cannot be deleted, one "System Registry     W32/Crypt.Trojan Remove failed"
// line says so. The name is noted in scanState.servicesDeletedByName: the search by ImagePath
// (service_search.h) leaves such a service alone, so that it is not reported twice.
std::int32_t DeleteServiceKeys(const char* serviceName);
