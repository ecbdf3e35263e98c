/*
 * Keeps a process-wide list of injected write faults and answers CheckWrite for host writes.
 * Faults are tried in the order they were injected. The first one whose file name matches and has
 * no skips left decides the verdict. Fail and Crash faults are removed once they strike. A
 * DiskFull fault stays and hands out a shrinking allowance of room across writes until
 * ClearWriteFaults empties the list.
 */
#include "platform/support/write_faults.h"

#include <algorithm>
#include <vector>

#include "platform/support/text.h"

namespace platform {
namespace {

// struck marks a DiskFull fault that has begun. Before that, fault.skip is counted down instead.
struct ActiveFault {
    WriteFault fault;
    bool struck = false;
    std::uint64_t roomLeft = 0; // DiskFull after it struck
};

// A function-local static, so the list is built on first use.
std::vector<ActiveFault>& Faults() {
    static std::vector<ActiveFault> faults;
    return faults;
}

bool Matches(const WriteFault& fault, const std::filesystem::path& target) {
    // An empty fileName matches every file. Otherwise only the last path component is compared,
    // with ASCII case folded.
    return fault.fileName.empty() || EqualsNoCase(target.filename().string(), fault.fileName);
}

} // namespace

void InjectWriteFault(WriteFault fault) { Faults().push_back(ActiveFault{std::move(fault)}); }

void ClearWriteFaults() { Faults().clear(); }

WriteVerdict CheckWrite(const std::filesystem::path& target, std::size_t size) {
    auto& faults = Faults();
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        if (!Matches(it->fault, target)) continue;
        // Each matching write before the strike uses one skip and moves on to the later faults in
        // the list. With skip 2, the first two matching writes pass this fault.
        if (!it->struck && it->fault.skip > 0) {
            --it->fault.skip;
            continue;
        }
        const WriteFaultKind kind = it->fault.kind;
        if (kind == WriteFaultKind::DiskFull) {
            // The disk stays full: every later write gets what room is left.
            if (!it->struck) {
                it->struck = true;
                it->roomLeft = it->fault.bytes;
            }
            // With bytes 100, a first 60-byte write fits whole (room left 40) and gets no fault.
            // The next 60-byte write gets {40, DiskFull} and leaves 0. Every later write gets {0,
            // DiskFull}.
            const auto fits =
                static_cast<std::size_t>(std::min<std::uint64_t>(it->roomLeft, size));
            it->roomLeft -= fits;
            if (fits == size) return {size, std::nullopt};
            return {fits, kind};
        }
        // Fail lets no byte through. Crash lets through up to `bytes`, but never more than the
        // write's size.
        const std::size_t allowed =
            kind == WriteFaultKind::Crash
                ? static_cast<std::size_t>(std::min<std::uint64_t>(it->fault.bytes, size))
                : 0;
        // The erase invalidates `it`, so the function returns straight after.
        faults.erase(it); // a failed write or a crash strikes once
        return {allowed, kind};
    }
    // No fault decided the write, so all of it may go out.
    return {size, std::nullopt};
}

} // namespace platform
