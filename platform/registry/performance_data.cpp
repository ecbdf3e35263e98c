#include "platform/registry/performance_data.h"

namespace platform {
namespace {

PerformanceDataSource& Source() {
    static PerformanceDataSource source;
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
