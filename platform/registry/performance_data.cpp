/*
 * Holds the one process-wide performance-data source, which is the process-table query until
 * SetPerformanceDataSource replaces it.
 */
#include "platform/registry/performance_data.h"

#include "platform/registry/perf_query.h"

namespace platform {
namespace {

PerformanceDataSource& Source() {
    // The function-local static is set up on the first call, so the default is in place before any
    // call to set or read the source.
    static PerformanceDataSource source = perf::QueryProcessPerformanceData;
    return source;
}

} // namespace

void SetPerformanceDataSource(PerformanceDataSource source) {
    Source() = std::move(source);
}

const PerformanceDataSource& CurrentPerformanceDataSource() {
    return Source();
}

} // namespace platform
