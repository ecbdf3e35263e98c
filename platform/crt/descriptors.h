// The run-time's table of file descriptors: 0 to 2 are the standard streams (not files of
// the machine), files get the lowest free number from 3 on, at most 2048 at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform {

struct Descriptor {
    int host = -1; // the host's descriptor
    std::filesystem::path hostPath;
    bool canRead = false;
    bool canWrite = false;
    bool append = false; // every write goes to the end
    bool text = false;   // CR LF <-> LF, Ctrl-Z ends the file on reading
    // A descriptor that only reads bytes reads ahead: its position is kept here (the host's
    // own position is not used), and its first read takes the file's first block at once,
    // from which the small reads of a header are served.
    bool readsAhead = false;
    std::int64_t position = 0;
    bool aheadLoaded = false;
    std::vector<char> ahead; // the first block as the first read found it
};

inline constexpr std::size_t kReadAheadBlock = 4096;

inline constexpr int kMaxDescriptors = 2048;

// A buffer for a first block, the one a closed descriptor left when there is one: a scan
// that opens one file after another allocates one block, not one per file.
std::vector<char> TakeAheadBuffer();

// The new descriptor's number, or -1 when the table is full.
int AddDescriptor(Descriptor descriptor);
Descriptor* FindDescriptor(int fd);
// Closes the host's descriptor too; false when `fd` is not open.
bool CloseDescriptor(int fd);

} // namespace platform
