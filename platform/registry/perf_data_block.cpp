/*
 * Builds the performance-data block byte by byte through Writer, which appends little-endian
 * fields and patches length fields once the sizes are known. BuildPerformanceBlock writes the
 * header with the system name, then, when asked for, the Process object with its counter
 * definitions and one instance per process, and patches the total length last. Counter positions
 * inside each instance's counter block come from CounterOffset, so the definitions and the data
 * agree. The file also turns image names into UTF-16 instance names.
 */
#include "platform/registry/perf_data_block.h"

#include "platform/machine/process_table.h"
#include "platform/registry/code_page.h"
#include "platform/registry/perf_counter_names.h"

namespace platform::perf {
namespace {

constexpr win::DWORD kDetailNovice = 100;
constexpr win::DWORD kRawCount = 0x00010000;    // PERF_COUNTER_RAWCOUNT
constexpr win::DWORD kTimer100ns = 0x20510500;  // PERF_100NSEC_TIMER
constexpr std::int32_t kNoUniqueId = -1;        // PERF_NO_UNIQUE_ID
constexpr win::DWORD kProcessorObject = 238;    // the default object of a block

struct Counter {
    win::DWORD index;
    win::DWORD type;
    win::DWORD size;
};
// The Process object's counters; "ID Process" is not the first, as on Windows, so that a
// reader must really look its offset up.
constexpr Counter kCounters[] = {
    {6, kTimer100ns, 8}, {142, kTimer100ns, 8}, {144, kTimer100ns, 8}, {180, kRawCount, 4},
    {680, kRawCount, 4}, {kIdProcessCounter, kRawCount, 4}, {1410, kRawCount, 4}, {952, kRawCount, 4},
};
// The counter block: its 32-bit length, padding to 8, then the counters in order.
constexpr std::size_t kFirstCounterOffset = 8;

// Rounds up to a multiple of 8: 34 becomes 40, and 40 stays 40.
std::size_t Align8(std::size_t n) { return (n + 7) & ~std::size_t{7}; }

class Writer {
  public:
    std::size_t size() const { return bytes_.size(); }
    void U16(std::uint16_t v) { Le(v, 2); }
    void U32(std::uint32_t v) { Le(v, 4); }
    void U64(std::uint64_t v) { Le(v, 8); }
    // One 16-bit unit per char16_t plus a terminating zero unit, so u"abc" takes 8 bytes.
    void Text(const std::u16string& text) {
        for (const char16_t c : text) U16(c);
        U16(0);
    }
    void PadTo8() { bytes_.resize(Align8(bytes_.size()), 0); }
    // Overwrites four bytes that were already written; `at` must lie at least four bytes before
    // the end of the buffer.
    void PatchU32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    // Moves the buffer out, leaving the writer empty.
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  private:
    void Le(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t> bytes_;
};

// The 8-byte lead plus the sizes of the counters before i: counter 4 sits at 8+8+8+8+4 = 36, "ID
// Process" (i = 5) at 40, and the end (i = 8) at 52.
std::size_t CounterOffset(std::size_t i) {
    std::size_t offset = kFirstCounterOffset;
    for (std::size_t k = 0; k < i; ++k) offset += kCounters[k].size;
    return offset;
}

void WriteHeader(Writer& w, const BlockContents& c) {
    // The signature is four UTF-16 units, 8 bytes, ahead of LittleEndian at offset 8.
    for (const char16_t ch : std::u16string_view(u"PERF")) w.U16(ch);
    w.U32(1); // LittleEndian
    w.U32(1); // Version
    w.U32(1); // Revision
    w.U32(0); // TotalByteLength, patched at the end
    w.U32(0); // HeaderLength, patched below
    // NumObjectTypes: one when the Process object follows, else zero.
    w.U32(c.processObject ? 1 : 0);
    w.U32(kProcessorObject);
    for (int i = 0; i < 8; ++i) w.U16(0); // SystemTime: the clock has no calendar
    w.U32(0);                             // padding before the 64-bit fields
    w.U64(c.perfTime100ns);               // PerfTime
    w.U64(10'000'000);                    // PerfFreq: counts of 100 ns
    w.U64(c.perfTime100ns);               // PerfTime100nSec
    // SystemNameLength is in bytes and includes the terminating zero: u"PC" gives 6.
    w.U32(static_cast<std::uint32_t>((c.systemName.size() + 1) * 2));
    // The name begins right after the 88-byte fixed header.
    w.U32(kDataBlockSize);
    w.Text(c.systemName);
    w.PadTo8();
    // HeaderLength at offset 24 covers the header, the name and the padding, so an object starts
    // there: u"PC" gives 88 + 6 = 94, padded to 96.
    w.PatchU32(24, static_cast<std::uint32_t>(w.size()));
}

void WriteInstance(Writer& w, const ProcessInstance& p) {
    const std::size_t nameBytes = (p.name.size() + 1) * 2;
    // The instance's ByteLength covers its 24-byte definition and name, rounded up to 8, which is
    // exactly what Text and PadTo8 write: u"Idle" gives 24 + 10 = 34, stored as 40.
    w.U32(static_cast<std::uint32_t>(Align8(kInstanceDefinitionSize + nameBytes)));
    w.U32(0); // ParentObjectTitleIndex
    w.U32(0); // ParentObjectInstance
    w.U32(static_cast<std::uint32_t>(kNoUniqueId));
    w.U32(kInstanceDefinitionSize); // NameOffset
    w.U32(static_cast<std::uint32_t>(nameBytes));
    w.Text(p.name);
    w.PadTo8();
    // The counter block's ByteLength is the end of the last counter, 52, rounded to 56; the zero
    // after it pads to offset 8, where the first counter starts.
    w.U32(static_cast<std::uint32_t>(Align8(CounterOffset(std::size(kCounters)))));
    w.U32(0);
    for (const Counter& counter : kCounters) {
        std::uint64_t value = 0;
        // Only ID Process, Thread Count and Working Set get values, the rest stay zero; an id of
        // zero (Idle, _Total) also gives zero threads and a zero working set, while any other
        // process shows one thread and 2 MiB.
        if (counter.index == kIdProcessCounter) value = p.id;
        if (counter.index == 680) value = p.id ? 1 : 0; // threads
        if (counter.index == 180) value = p.id ? 2u << 20 : 0; // working set
        // The width comes from the table, so each value lands at the offset CounterOffset gives
        // for it.
        if (counter.size == 8) {
            w.U64(value);
        } else {
            w.U32(static_cast<std::uint32_t>(value));
        }
    }
    // Pads 52 written bytes to the 56 that were declared.
    w.PadTo8();
}

void WriteProcessObject(Writer& w, const BlockContents& c) {
    // The object's start is kept so that its TotalByteLength can be patched once all instances are
    // written.
    const std::size_t start = w.size();
    w.U32(0); // TotalByteLength, patched
    // DefinitionLength: 64 + 8 × 40 = 384, where the first instance starts, counted from the
    // object's start.
    w.U32(static_cast<std::uint32_t>(kObjectTypeSize + std::size(kCounters) * kCounterDefinitionSize));
    w.U32(kObjectTypeSize);
    w.U32(kProcessObject);
    w.U32(0); // ObjectNameTitle
    // Help index is the name index plus one (231), as for each counter below.
    w.U32(kProcessObject + 1);
    w.U32(0); // ObjectHelpTitle
    w.U32(kDetailNovice);
    w.U32(static_cast<std::uint32_t>(std::size(kCounters)));
    w.U32(0); // DefaultCounter
    w.U32(static_cast<std::uint32_t>(c.processes.size()));
    w.U32(0); // CodePage: names are UTF-16
    w.U64(c.perfTime100ns);
    w.U64(10'000'000);
    for (std::size_t i = 0; i < std::size(kCounters); ++i) {
        const Counter& counter = kCounters[i];
        w.U32(kCounterDefinitionSize);
        w.U32(counter.index);
        w.U32(0);
        w.U32(counter.index + 1);
        w.U32(0);
        w.U32(0); // DefaultScale
        w.U32(kDetailNovice);
        w.U32(counter.type);
        w.U32(counter.size);
        // CounterOffset(i) is the counter's place in every instance's counter block, the same
        // place WriteInstance writes it.
        w.U32(static_cast<std::uint32_t>(CounterOffset(i)));
    }
    for (const ProcessInstance& p : c.processes) WriteInstance(w, p);
    // TotalByteLength covers the definitions and every instance.
    w.PatchU32(start, static_cast<std::uint32_t>(w.size() - start));
}

} // namespace

std::vector<std::uint8_t> BuildPerformanceBlock(const BlockContents& contents) {
    Writer w;
    WriteHeader(w, contents);
    if (contents.processObject) WriteProcessObject(w, contents);
    // TotalByteLength is patched last; without an object it equals HeaderLength.
    w.PatchU32(20, static_cast<std::uint32_t>(w.size()));
    return w.Take();
}

std::u16string InstanceName(std::string_view image) {
    std::string_view base = ImageBaseName(image);
    const std::size_t dot = base.rfind('.');
    // Only the last dot and what follows it go: "a.b.exe" gives "a.b", and a name without a dot
    // stays whole.
    if (dot != std::string_view::npos) base = base.substr(0, dot);
    return AnsiToUtf16(base);
}

std::u16string AnsiToUtf16(std::string_view text) {
    std::u16string out;
    // Every character of the code page lies in the basic plane: one code unit each.
    for (const char c : text) out += static_cast<char16_t>(codepage::FromAnsi(static_cast<std::uint8_t>(c)));
    return out;
}

} // namespace platform::perf
