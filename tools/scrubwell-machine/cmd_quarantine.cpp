// The machine's quarantine: list what it keeps, put items back, or empty it.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/attribute_names.h"
#include "platform/machine/quarantine.h"
#include "tools/scrubwell-machine/command.h"

namespace tools {
namespace {

// Joins the attribute names with commas, or gives "-" when none are set, so every listed item
// keeps the same number of columns.
std::string AttributeText(win::DWORD attributes) {
    std::string text;
    for (const std::string& name : platform::AttributeNames(attributes)) text += (text.empty() ? "" : ",") + name;
    return text.empty() ? "-" : text;
}

// "3  2026-12-13T08:50:00Z  delete  4096  readonly,hidden  <sha256>  C:\x.exe"
void List(const std::vector<platform::QuarantineItem>& items, std::ostream& out) {
    for (const platform::QuarantineItem& item : items) {
        out << item.id << "  " << item.time << "  " << item.operation << "  " << item.size << "  "
            << AttributeText(item.attributes) << "  " << item.sha256 << "  " << item.path << "\n";
    }
}

// An item number is a whole decimal string above 0. "0", "-1", "7x" and values past 64 bits give
// nullopt.
std::optional<std::uint64_t> ParseId(const std::string& text) {
    std::uint64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size() || id == 0) return std::nullopt;
    return id;
}

// Every item is tried; those that cannot be restored are named together at the end.
Result<void> Restore(platform::Machine& machine, Args ids, std::ostream& out) {
    std::string refused;
    for (const std::string& text : ids) {
        const auto id = ParseId(text);
        if (!id) {
            // A bad number is only recorded; the loop goes on to the next text.
            refused += "\n  \"" + text + "\" is not an item number";
            continue;
        }
        auto restored = platform::RestoreFromQuarantine(machine, *id);
        if (restored) {
            out << "restored " << *id << "  " << *restored << "\n";
        } else {
            // Each refusal goes on its own indented line under the heading returned at the end.
            refused += "\n  " + restored.error();
        }
    }
    // Items restored before a refusal stay restored. For example, "1 x" restores item 1, then
    // fails naming x.
    if (!refused.empty()) return platform::Fail("not everything was restored:" + refused);
    return {};
}

} // namespace

// Takes the machine folder and an action: list, purge, or restore followed by one or more item
// numbers.
Result<void> RunQuarantine(Args args, std::ostream& out) {
    const Command& self = FindCommandOrDie("quarantine");
    if (args.size() < 2) return UsageError(self);
    const std::string& action = args[1];
    const bool restore = action == "restore";
    // restore needs at least one id, while list and purge take none. An unknown two-argument
    // action still loads the machine before the usage error at the end.
    if ((restore && args.size() < 3) || (!restore && args.size() != 2)) return UsageError(self);
    auto machine = LoadMachine(args[0]);
    if (!machine) return platform::Fail(machine.error());
    if (action == "list") {
        // The items are read from the machine's folder rather than through the loaded machine
        // object.
        auto items = platform::QuarantineItems((*machine)->folder());
        if (!items) return platform::Fail(items.error());
        List(*items, out);
        return {};
    }
    if (restore) return Restore(**machine, args.subspan(2), out);
    if (action == "purge") return platform::PurgeQuarantine(**machine);
    return UsageError(self);
}

} // namespace tools
