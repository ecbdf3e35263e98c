/*
 * Moves the processes, services and tokenDenied flag between machine.json and MachineConfig, and
 * checks how they fit together. Reading goes through ReadList, which calls ReadProcess or
 * ReadService on each element with a path such as "services[2]" for its messages. Writing leaves
 * out false flags, an empty service and pendingAnswers outside stop-pending. Reading checks each
 * field on its own; rules across entries are left to ValidateProcessTable.
 */
#include "platform/machine/process_table_json.h"

#include <set>

#include "platform/machine/json_fields.h"
#include "platform/machine/win_path.h"

namespace platform {
namespace {

using namespace jsonfields;

// A missing key reads as false; any value other than a JSON boolean, even 0 or "true", is an
// error.
Result<bool> Flag(const Json& object, const std::string& where, const char* key) {
    if (!object.contains(key)) return false;
    if (!object[key].is_boolean()) return Bad(Child(where, key), "must be true or false");
    return object[key].get<bool>();
}

Result<void> ReadProcess(const Json& p, const std::string& where, MachineProcess& process) {
    SW_TRY(KnownKeys(p, where, {"id", "image", "protected", "unkillable", "service", "program"}));
    if (!p.contains("id")) return Bad(where + ".id", "missing");
    // The bounds 1 and 0xFFFFFFFF passed to Integer fit a DWORD, so the cast below keeps the
    // value.
    auto id = Integer(p["id"], where + ".id", 1, 0xFFFFFFFFLL);
    if (!id) return Fail(id.error());
    process.id = static_cast<win::DWORD>(*id);
    auto image = String(p, where, "image");
    if (!image) return Fail(image.error());
    process.image = *image;
    // Each flag key is paired with the field it sets, so all three are read by one loop with the
    // same missing-is-false rule.
    struct FlagField {
        const char* key;
        bool* target;
    } flags[] = {{"protected", &process.protectedProcess},
                 {"unkillable", &process.unkillable},
                 {"program", &process.program}};
    for (const auto& f : flags) {
        auto value = Flag(p, where, f.key);
        if (!value) return Fail(value.error());
        *f.target = *value;
    }
    if (p.contains("service")) {
        auto service = String(p, where, "service");
        if (!service) return Fail(service.error());
        process.service = *service;
    }
    return {};
}

Result<void> ReadService(const Json& s, const std::string& where, MachineService& service) {
    SW_TRY(KnownKeys(s, where, {"name", "stops", "state", "pendingAnswers"}));
    auto name = String(s, where, "name");
    if (!name) return Fail(name.error());
    service.name = *name;
    if (s.contains("stops")) {
        auto stops = String(s, where, "stops");
        if (!stops) return Fail(stops.error());
        // ParseStops sets both stops and stopAfter; without the key the defaults stay, now and 0.
        if (!ParseStops(*stops, service)) {
            return Bad(where + ".stops", Quoted(*stops) + " is not a way to stop (now, after:N or never)");
        }
    }
    if (s.contains("state")) {
        auto state = String(s, where, "state");
        if (!state) return Fail(state.error());
        const auto parsed = ParseServiceState(*state);
        if (!parsed) return Bad(where + ".state", "unknown state " + Quoted(*state) + " (running, stop-pending or stopped)");
        service.state = *parsed;
    }
    if (s.contains("pendingAnswers")) {
        // pendingAnswers is taken from 0 to 1000000; whether it fits the state is left to
        // ValidateProcessTable.
        auto n = Integer(s["pendingAnswers"], where + ".pendingAnswers", 0, 1000000);
        if (!n) return Fail(n.error());
        service.pendingAnswers = static_cast<int>(*n);
    }
    return {};
}

template <typename Item, typename ReadOne>
Result<void> ReadList(const Json& root, const char* key, std::vector<Item>& items, ReadOne readOne) {
    // An absent section leaves the list as it is; a section that is not an array is an error.
    // Items are appended, so items already in the list stay ahead of them.
    if (!root.contains(key)) return {};
    const Json& list = root[key];
    if (!list.is_array()) return Bad(key, "must be a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
        Item item;
        SW_TRY(readOne(list[i], std::string(key) + "[" + std::to_string(i) + "]", item));
        items.push_back(std::move(item));
    }
    return {};
}

} // namespace

Result<void> ReadProcessSections(const Json& root, MachineConfig& config) {
    SW_TRY(ReadList(root, "processes", config.processes, ReadProcess));
    SW_TRY(ReadList(root, "services", config.services, ReadService));
    // tokenDenied goes through Flag with an empty parent path, so it is false when absent.
    auto denied = Flag(root, "", "tokenDenied");
    if (!denied) return Fail(denied.error());
    config.tokenDenied = *denied;
    return {};
}

void WriteProcessSections(const MachineConfig& config, Json& root) {
    Json processes = Json::array();
    for (const MachineProcess& p : config.processes) {
        // id and image are always written; the other fields only when they differ from what the
        // reader assumes when they are missing.
        Json process = {{"id", p.id}, {"image", p.image}};
        if (p.protectedProcess) process["protected"] = true;
        if (p.unkillable) process["unkillable"] = true;
        if (!p.service.empty()) process["service"] = p.service;
        if (p.program) process["program"] = true;
        processes.push_back(process);
    }
    root["processes"] = processes;
    Json services = Json::array();
    for (const MachineService& s : config.services) {
        Json service = {{"name", s.name}, {"stops", StopsText(s)}, {"state", ServiceStateName(s.state)}};
        // pendingAnswers is written only for a stopping service, matching the rule that other
        // states have none.
        if (s.state == ServiceState::StopPending) service["pendingAnswers"] = s.pendingAnswers;
        services.push_back(service);
    }
    root["services"] = services;
    if (config.tokenDenied) root["tokenDenied"] = true;
}

Result<void> ValidateProcessTable(const MachineConfig& config) {
    // Services are checked first so that serviceNames is complete when each process's service is
    // looked up below; names compare without case, so a process may name "Spooler" for a service
    // "spooler".
    std::set<std::string, LessNoCase> serviceNames;
    for (std::size_t i = 0; i < config.services.size(); ++i) {
        const MachineService& s = config.services[i];
        const std::string where = "services[" + std::to_string(i) + "]";
        if (s.name.empty() || s.name.find('\\') != std::string::npos || s.name.size() > 256) {
            return Bad(where + ".name", Quoted(s.name) + " is not a service name (1 to 256 characters, no backslash)");
        }
        if (!serviceNames.insert(s.name).second) {
            return Bad(where + ".name", Quoted(s.name) + " is named twice (names are compared without regard to case)");
        }
        if (s.pendingAnswers != 0 && s.state != ServiceState::StopPending) {
            return Bad(where + ".pendingAnswers", "only a service in the state stop-pending has answers left");
        }
    }
    std::set<win::DWORD> ids;
    bool program = false;
    for (std::size_t i = 0; i < config.processes.size(); ++i) {
        const MachineProcess& p = config.processes[i];
        const std::string where = "processes[" + std::to_string(i) + "]";
        if (p.id == 0) return Bad(where + ".id", "0 is no process id");
        if (!ids.insert(p.id).second) return Bad(where + ".id", std::to_string(p.id) + " is used twice");
        const ParsedWinPath image = ParseWinPath(p.image);
        bool onDrive = false;
        // Checks the image's drive letter against config.drives; parts.empty() rejects a path that
        // names only a drive and no file.
        for (const Drive& d : config.drives) onDrive = onDrive || d.letter == image.path.drive;
        if (image.error || image.path.parts.empty() || !onDrive) {
            return Bad(where + ".image", Quoted(p.image) + " is not a full path of a file on a drive of the machine");
        }
        if (!p.service.empty() && !serviceNames.count(p.service)) {
            return Bad(where + ".service", Quoted(p.service) + " is not a service of the machine");
        }
        // program records whether an earlier process was the program, so a second one is reported
        // at its own index.
        if (p.program && program) return Bad(where + ".program", "a second program process");
        program = program || p.program;
    }
    return {};
}

} // namespace platform
