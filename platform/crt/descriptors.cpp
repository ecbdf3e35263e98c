/*
 * Keeps the descriptor table as a process-wide vector of optional slots indexed by descriptor
 * number; slots 0 to 2 are never filled. Closing empties a slot for reuse and may keep its
 * read-ahead buffer for the next TakeAheadBuffer. The two ProgramHasOpen searches look for open
 * slots by host path.
 */
#include "platform/crt/descriptors.h"

#include <unistd.h>

#include <optional>
#include <vector>

#include "platform/crt/program_files.h"

namespace platform {
namespace {

constexpr int kFirstFileDescriptor = 3;

std::vector<std::optional<Descriptor>>& Table() {
    static std::vector<std::optional<Descriptor>> table;
    return table;
}

std::vector<char>& SpareAheadBuffer() {
    static std::vector<char> spare;
    return spare;
}

} // namespace

std::vector<char> TakeAheadBuffer() {
    return std::move(SpareAheadBuffer());
}

int AddDescriptor(Descriptor descriptor) {
    auto& table = Table();
    // Reuses the lowest freed slot first: with 3, 4 and 5 open and 4 closed, the next descriptor
    // gets 4.
    for (std::size_t i = kFirstFileDescriptor; i < table.size(); ++i) {
        if (!table[i]) {
            table[i] = std::move(descriptor);
            return static_cast<int>(i);
        }
    }
    // On an empty table next is 3, and the resize leaves slots 0 to 2 empty. The highest number
    // handed out is kMaxDescriptors - 1.
    const std::size_t next = std::max<std::size_t>(table.size(), kFirstFileDescriptor);
    if (next >= static_cast<std::size_t>(kMaxDescriptors)) return -1;
    table.resize(next + 1);
    table[next] = std::move(descriptor);
    return static_cast<int>(next);
}

Descriptor* FindDescriptor(int fd) {
    auto& table = Table();
    if (fd < kFirstFileDescriptor || static_cast<std::size_t>(fd) >= table.size() || !table[fd]) {
        return nullptr;
    }
    return &*table[fd];
}

bool CloseDescriptor(int fd) {
    Descriptor* d = FindDescriptor(fd);
    if (!d) return false;
    ::close(d->host);
    // Keeps only the largest buffer seen, so the spare never shrinks.
    if (d->ahead.capacity() > SpareAheadBuffer().capacity()) SpareAheadBuffer() = std::move(d->ahead);
    Table()[fd].reset();
    return true;
}

bool ProgramHasOpen(const std::filesystem::path& hostFile) {
    for (const auto& slot : Table()) {
        if (slot && slot->hostPath == hostFile) return true;
    }
    return false;
}

bool ProgramHasOpenBelow(const std::filesystem::path& hostFolder) {
    // The added slash means a folder matches only paths inside it: "C/abc" does not match
    // "C/abcd/x" or itself.
    const std::string folder = hostFolder.string() + "/";
    for (const auto& slot : Table()) {
        if (slot && slot->hostPath.string().starts_with(folder)) return true;
    }
    return false;
}

} // namespace platform
