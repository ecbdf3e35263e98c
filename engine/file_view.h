// What the PE reader and the signature matcher ask of an open file: the run-time's low-level
// seek, read and length calls, with their results and their 32-bit signed offsets. The program
// reads through descriptors (CrtFileView); tests, fuzzing and the maintainer's tools hand in
// bytes from memory or from a host file through the same door.
#pragma once

#include <cstdint>

namespace engine {

class FileView {
  public:
    virtual ~FileView() = default;
    // Moves to `offset` bytes from the start of the file. Returns the new position, or -1 for a
    // negative offset (or any other failure). A position past the end is allowed, as with _lseek;
    // reading there returns 0 bytes.
    virtual std::int32_t Seek(std::int32_t offset) = 0;
    // Reads up to `count` bytes at the position and moves past them; the number of bytes read,
    // 0 at the end of the file, or -1.
    virtual std::int32_t Read(void* buffer, std::uint32_t count) = 0;
    // The file's length in bytes, or -1.
    virtual std::int32_t Length() = 0;
};

} // namespace engine
