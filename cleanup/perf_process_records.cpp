#include "cleanup/perf_process_records.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/crt/win_strings.h"
#include "platform/kernel/win_code_page.h"

namespace {

// Little-endian reads at offsets that are checked against the block's end first, in 64-bit
// arithmetic, so that no offset taken from the block can wrap around.
class BlockView {
  public:
    BlockView(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Fits(std::uint64_t offset, std::uint64_t length) const {
        return offset <= size_ && length <= size_ - offset;
    }
    std::optional<std::uint32_t> U32(std::uint64_t offset) const {
        if (!Fits(offset, 4)) return std::nullopt;
        const std::uint8_t* p = data_ + offset;
        return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    std::optional<std::uint16_t> U16(std::uint64_t offset) const {
        if (!Fits(offset, 2)) return std::nullopt;
        return static_cast<std::uint16_t>(data_[offset] | (data_[offset + 1] << 8));
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
};

constexpr std::size_t kNameChars = 260; // the conversion's buffer, as the way has always used

// The instance's name as the record keeps it. The name's characters are copied out of the
// block (which need not be aligned for them) up to its terminator; a name that runs to the
// block's end, or that does not fit the 260-byte conversion, counts as not converted.
void SetName(const BlockView& view, std::uint64_t at, PerfProcessRecord& record) {
    char16_t wide[kNameChars] = {};
    std::size_t n = 0;
    bool terminated = false;
    while (n < kNameChars) {
        const auto unit = view.U16(at + 2 * n);
        if (!unit) break;
        wide[n] = static_cast<char16_t>(*unit);
        if (*unit == 0) {
            terminated = true;
            break;
        }
        ++n;
    }
    char converted[kNameChars] = {};
    const int length = terminated ? win::WideCharToMultiByte(win::CP_ACP, 0, wide, -1, converted, sizeof converted,
                                                             nullptr, nullptr)
                                  : 0;
    if (length == 0) {
        std::memcpy(record.name, "unknown", 7);
        return;
    }
    const std::size_t chars = std::strlen(converted);
    if (chars <= sizeof record.name) std::memcpy(record.name, converted, chars);
}

// The offset of the "ID Process" counter inside each counter block.
std::optional<std::uint32_t> IdCounterOffset(const BlockView& view, std::uint64_t object,
                                             std::uint32_t idProcessIndex) {
    const auto numCounters = view.U32(object + 32);
    const auto headerLength = view.U32(object + 8);
    if (!numCounters || !headerLength) return std::nullopt;
    // The definitions are stepped at their fixed size, not at their ByteLength.
    for (std::uint64_t i = 0; i < *numCounters; ++i) {
        const std::uint64_t definition = object + *headerLength + 40 * i;
        const auto index = view.U32(definition + 4);
        const auto offset = view.U32(definition + 36);
        if (!index || !offset) return std::nullopt;
        if (*index == idProcessIndex) return offset;
    }
    return std::nullopt;
}

} // namespace

PerfCounterIndices ReadCounterIndices(const char* list, std::size_t size) {
    PerfCounterIndices found;
    std::size_t pos = 0;
    // The next zero-terminated string, cut at the end of the list.
    const auto next = [&]() {
        const std::size_t length = strnlen(list + pos, size - pos);
        std::string text(list + pos, length);
        pos += length + (pos + length < size ? 1 : 0);
        return text;
    };
    while (pos < size) {
        const std::string index = next();
        if (index.empty() || pos >= size) break;
        const std::string name = next();
        if (win::_stricmp(name.c_str(), "process") == 0) found.processIndex = index;
        if (win::_stricmp(name.c_str(), "id process") == 0) found.idProcessIndex = std::atol(index.c_str());
    }
    return found;
}

std::vector<PerfProcessRecord> ReadPerfProcessRecords(const std::uint8_t* block, std::size_t size,
                                                      std::uint32_t idProcessIndex) {
    std::vector<PerfProcessRecord> records;
    const BlockView view(block, size);
    const char16_t signature[] = u"PERF";
    for (int i = 0; i < 4; ++i) {
        if (view.U16(2 * i) != signature[i]) return records;
    }
    const auto objectAt = view.U32(24); // the data block's HeaderLength
    if (!objectAt) return records;
    const std::uint64_t object = *objectAt;
    const auto counterOffset = IdCounterOffset(view, object, idProcessIndex);
    const auto numInstances = view.U32(object + 40);
    const auto definitionLength = view.U32(object + 4);
    if (!counterOffset || !numInstances || !definitionLength) return records;
    std::uint64_t instance = object + *definitionLength;
    for (std::uint32_t i = 0; i < *numInstances; ++i) {
        const auto byteLength = view.U32(instance);
        const auto nameOffset = view.U32(instance + 16);
        if (!byteLength || !nameOffset) break;
        const std::uint64_t counters = instance + *byteLength;
        const auto countersLength = view.U32(counters);
        const auto processId = view.U32(counters + *counterOffset);
        if (!countersLength || !processId) break;
        PerfProcessRecord record;
        SetName(view, instance + *nameOffset, record);
        record.processId = *processId == 0 ? -2 : static_cast<std::int32_t>(*processId);
        records.push_back(record);
        const std::uint64_t next = counters + *countersLength;
        // A block that does not move on would yield the same instance without end.
        if (next <= instance) break;
        instance = next;
    }
    return records;
}
