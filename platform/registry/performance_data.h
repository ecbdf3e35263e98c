// HKEY_PERFORMANCE_DATA is not a key of the tree: its "values" are performance-data blocks
// built when asked. RegQueryValueExA on HKEY_PERFORMANCE_DATA hands the whole call to the
// source here, since the size conventions of that key are its own. The source is the
// machine's process table (perf_query.h) unless a test installs another; without a source
// the query fails with ERROR_CALL_NOT_IMPLEMENTED.
#pragma once

#include "platform/win_types.h"

#include <functional>

namespace platform {

using PerformanceDataSource = std::function<win::LSTATUS(win::LPCSTR valueName, win::LPDWORD type,
                                                         win::LPBYTE data, win::LPDWORD cbData)>;

// An empty function removes the source.
void SetPerformanceDataSource(PerformanceDataSource source);
const PerformanceDataSource& CurrentPerformanceDataSource();

} // namespace platform
