/*
 * Turns service stop modes, service states and image paths into the text machine.json uses and
 * back; each Parse function accepts the strings its matching text function writes.
 */
#include "platform/machine/process_table.h"

#include <charconv>

namespace platform {

std::string StopsText(const MachineService& service) {
    switch (service.stops) {
    case ServiceStops::Now: return "now";
    case ServiceStops::After: return "after:" + std::to_string(service.stopAfter);
    case ServiceStops::Never: return "never";
    }
    // Reached only for a value outside the enum, which is then written as now.
    return "now";
}

bool ParseStops(std::string_view text, MachineService& service) {
    if (text == "now" || text == "never") {
        service.stops = text == "now" ? ServiceStops::Now : ServiceStops::Never;
        service.stopAfter = 0;
        return true;
    }
    constexpr std::string_view kAfter = "after:";
    if (!text.starts_with(kAfter)) return false;
    const std::string_view digits = text.substr(kAfter.size());
    int n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // Rejects "after:" (no digits), "after:3x" (text left over), "after:-1" (negative) and numbers
    // too big for int; "after:3" sets After with stopAfter 3.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty() || n < 0) return false;
    service.stops = ServiceStops::After;
    service.stopAfter = n;
    return true;
}

const char* ServiceStateName(ServiceState state) {
    switch (state) {
    case ServiceState::Running: return "running";
    case ServiceState::StopPending: return "stop-pending";
    case ServiceState::Stopped: return "stopped";
    }
    return "running";
}

std::optional<ServiceState> ParseServiceState(std::string_view name) {
    for (ServiceState s : {ServiceState::Running, ServiceState::StopPending, ServiceState::Stopped}) {
        if (name == ServiceStateName(s)) return s;
    }
    return std::nullopt;
}

std::string_view ImageBaseName(std::string_view image) {
    // Either slash ends the directory part; a name without one is returned whole.
    const std::size_t slash = image.find_last_of("\\/");
    return slash == std::string_view::npos ? image : image.substr(slash + 1);
}

} // namespace platform
