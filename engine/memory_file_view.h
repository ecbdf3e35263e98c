// A file held in memory, read with the run-time's semantics (see FileView).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

#include "engine/file_view.h"

namespace engine {

class MemoryFileView final : public FileView {
  public:
    explicit MemoryFileView(std::span<const unsigned char> bytes) : bytes_(bytes) {}
    // The view does not own its bytes: a temporary vector would be gone before the first read.
    explicit MemoryFileView(std::vector<unsigned char>&&) = delete;

    std::int32_t Seek(std::int32_t offset) override {
        if (offset < 0) return -1;
        position_ = static_cast<std::uint32_t>(offset);
        return offset;
    }
    std::int32_t Read(void* buffer, std::uint32_t count) override {
        if (position_ >= bytes_.size()) return 0;
        std::size_t n = std::min<std::size_t>(count, bytes_.size() - position_);
        n = std::min<std::size_t>(n, std::numeric_limits<std::int32_t>::max());
        std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += static_cast<std::uint32_t>(n);
        return static_cast<std::int32_t>(n);
    }
    std::int32_t Length() override {
        if (bytes_.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            return -1;
        }
        return static_cast<std::int32_t>(bytes_.size());
    }

  private:
    std::span<const unsigned char> bytes_;
    std::uint32_t position_ = 0;
};

} // namespace engine
