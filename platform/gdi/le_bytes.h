// A bounded view of little-endian bytes: every read names its offset and is checked against
// the end first, in arithmetic that cannot overflow; a read past the end gives nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform::gdi {

class LeBytes {
  public:
    LeBytes(const void* data, std::size_t size)
        : data_(static_cast<const std::uint8_t*>(data)), size_(data ? size : 0) {}

    std::size_t size() const { return size_; }
    bool Has(std::size_t offset, std::size_t length) const {
        return offset <= size_ && length <= size_ - offset;
    }
    const std::uint8_t* At(std::size_t offset, std::size_t length) const {
        return Has(offset, length) ? data_ + offset : nullptr;
    }
    std::optional<std::uint8_t> U8(std::size_t off) const {
        if (!Has(off, 1)) return std::nullopt;
        return data_[off];
    }
    std::optional<std::uint16_t> U16(std::size_t off) const {
        if (!Has(off, 2)) return std::nullopt;
        return static_cast<std::uint16_t>(data_[off] | (data_[off + 1] << 8));
    }
    std::optional<std::uint32_t> U32(std::size_t off) const {
        if (!Has(off, 4)) return std::nullopt;
        return static_cast<std::uint32_t>(data_[off]) |
               (static_cast<std::uint32_t>(data_[off + 1]) << 8) |
               (static_cast<std::uint32_t>(data_[off + 2]) << 16) |
               (static_cast<std::uint32_t>(data_[off + 3]) << 24);
    }
    std::optional<std::int32_t> I32(std::size_t off) const {
        auto v = U32(off);
        if (!v) return std::nullopt;
        return static_cast<std::int32_t>(*v);
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
};

} // namespace platform::gdi
