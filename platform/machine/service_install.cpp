/*
 * Adds a service to the machine: refuses a name already present or a process id with no process,
 * then records the service in the machine config and ties it to its process. Afterwards it writes
 * the service's values under every key prefix in kServiceKeyPrefixes and saves the registry. The
 * config is updated before the registry is touched.
 */
#include "platform/machine/service_install.h"

namespace platform {
namespace {

// Stores the value in four bytes, least significant first: 0x10 becomes 10 00 00 00.
RegValue Dword(std::string name, win::DWORD n) {
    RegValue value{std::move(name), kRegDword, {}, std::nullopt};
    for (int i = 0; i < 4; ++i) value.data.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    return value;
}

} // namespace

Result<void> InstallService(Machine& machine, MachineService service, win::DWORD process) {
    if (machine.FindService(service.name)) return Fail("service " + service.name + " exists already");
    // A process id of 0 means no process; the service then has no image path and is kept as
    // stopped.
    const MachineProcess* runner = process ? machine.FindProcess(process) : nullptr;
    if (process && !runner) return Fail("no process " + std::to_string(process));
    const std::string image = runner ? runner->image : std::string();
    if (!runner) service.state = ServiceState::Stopped; // a service runs in a process
    SW_TRY(machine.Update([&](MachineConfig& c) {
        c.services.push_back(service);
        for (MachineProcess& p : c.processes) {
            if (p.id == process) p.service = service.name;
        }
    }));
    for (const std::string_view prefix : kServiceKeyPrefixes) {
        // EnsurePath makes any missing keys along the way.
        RegKey& key = machine.registry().localMachine.EnsurePath(std::string(prefix) + service.name);
        if (!image.empty()) {
            // The image bytes are stored as they are, followed by one terminating zero byte.
            RegValue imagePath{"ImagePath", kRegExpandSz, {image.begin(), image.end()}, std::nullopt};
            imagePath.data.push_back(0);
            key.SetValue(std::move(imagePath));
        }
        key.SetValue(Dword("Start", 2));
        key.SetValue(Dword("Type", 0x10));
    }
    return machine.SaveRegistry();
}

} // namespace platform
