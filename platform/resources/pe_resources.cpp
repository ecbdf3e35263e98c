/*
 * Parses a PE image held in memory and collects each leaf of its resource directory as a
 * PeResource with the file offset and size of its bytes. ReadPeResources checks the MZ and PE
 * signatures and finds the data directories from the optional-header magic. It then reads the
 * resource directory's RVA and the section table, and maps that RVA to a file offset. Walker
 * recurses from the root through the type, name and language levels, copying the path into each
 * child and appending a PeResource at each data leaf. Every read goes through Bytes, so a
 * truncated or damaged header ends parsing or skips an entry instead of reading past the span.
 */
#include "platform/resources/pe_resources.h"

#include <cctype>

namespace platform::resources {

namespace {

// Little-endian reads that fail instead of reading past the end.
class Bytes {
  public:
    explicit Bytes(std::span<const std::uint8_t> data) : data_(data) {}
    // Compares length with size minus offset only after offset is known to fit, so offset plus
    // length is never computed and cannot wrap; size 10, offset 8, length 4 gives 4 <= 2, false.
    bool Has(std::uint64_t offset, std::uint64_t length) const {
        return offset <= data_.size() && length <= data_.size() - offset;
    }
    std::optional<std::uint16_t> U16(std::uint64_t off) const {
        if (!Has(off, 2)) return std::nullopt;
        // Low byte first: the bytes 4D 5A give 0x5A4D.
        return static_cast<std::uint16_t>(data_[off] | (data_[off + 1] << 8));
    }
    std::optional<std::uint32_t> U32(std::uint64_t off) const {
        if (!Has(off, 4)) return std::nullopt;
        // Each byte is widened to 32 bits before shifting, so shifting a byte of 0x80 or more by
        // 24 is not done on a promoted int.
        return static_cast<std::uint32_t>(data_[off]) | (static_cast<std::uint32_t>(data_[off + 1]) << 8) |
               (static_cast<std::uint32_t>(data_[off + 2]) << 16) | (static_cast<std::uint32_t>(data_[off + 3]) << 24);
    }
    std::size_t size() const { return data_.size(); }

  private:
    std::span<const std::uint8_t> data_;
};

struct Section {
    std::uint32_t virtualAddress, virtualSize, rawOffset, rawSize;
};

// Takes the first section whose virtual range holds the RVA, using rawSize as the range when
// virtualSize is 0. With VA 0x1000, vsize 0x2000, raw offset 0x400 and raw size 0x800, RVA 0x1100
// maps to 0x500, but RVA 0x1900 gives delta 0x900, past the raw data, so nullopt.
std::optional<std::uint32_t> RvaToOffset(const std::vector<Section>& sections, std::uint32_t rva) {
    for (const Section& s : sections) {
        const std::uint32_t span = s.virtualSize ? s.virtualSize : s.rawSize;
        if (rva >= s.virtualAddress && rva - s.virtualAddress < span) {
            const std::uint32_t delta = rva - s.virtualAddress;
            if (delta >= s.rawSize) return std::nullopt; // in the zero-filled tail
            return s.rawOffset + delta;
        }
    }
    return std::nullopt;
}

// The resource tree has three levels (type, name, language); anything deeper, or more
// entries than a sane file has, is damage and is not followed.
constexpr int kMaxEntries = 65536;

// Holds references to the caller's bytes, sections and output, so it must not outlive them.
// visited counts entries over the whole walk, not per directory, which bounds the total work.
struct Walker {
    const Bytes& bytes;
    std::uint32_t rootOffset;   // file offset of the root directory
    std::uint32_t sectionRva;   // RVA of the root directory
    const std::vector<Section>& sections;
    std::vector<PeResource>& out;
    int visited = 0;

    // A clear high bit makes the low 16 bits a number. A set bit makes the low 31 bits an offset
    // from the root to a UTF-16 string with a 16-bit length prefix. Code units below 128 are
    // upper-cased and others become '?'. nullopt when the string leaves the file.
    std::optional<PeResourceKey> Key(std::uint32_t field) {
        PeResourceKey key;
        if (!(field & 0x80000000u)) {
            key.id = static_cast<std::uint16_t>(field & 0xFFFF);
            return key;
        }
        const std::uint64_t at = static_cast<std::uint64_t>(rootOffset) + (field & 0x7FFFFFFFu);
        auto length = bytes.U16(at);
        if (!length || !bytes.Has(at + 2, static_cast<std::uint64_t>(*length) * 2)) return std::nullopt;
        for (std::uint16_t i = 0; i < *length; ++i) {
            // The dereference needs no check because the whole string was checked against the file
            // above.
            std::uint16_t c = *bytes.U16(at + 2 + 2ull * i);
            key.name.push_back(c < 128 ? static_cast<char>(std::toupper(c)) : '?');
        }
        if (key.name.empty()) key.name = "?"; // keeps an empty string name apart from number 0
        return key;
    }

    // relative is an offset from the root. The header holds the named and numbered entry counts at
    // +12 and +14, and the 8-byte entries follow at +16. Each entry's key fills type, name or
    // language according to level.
    void Directory(std::uint32_t relative, int level, PeResource path) {
        const std::uint64_t at = static_cast<std::uint64_t>(rootOffset) + relative;
        auto named = bytes.U16(at + 12);
        auto numbered = bytes.U16(at + 14);
        if (!named || !numbered) return;
        const int count = *named + *numbered;
        for (int i = 0; i < count; ++i) {
            // Counted before the entry is read, so entries that are skipped or fail still use up
            // the limit.
            if (++visited > kMaxEntries) return;
            const std::uint64_t entry = at + 16 + 8ull * static_cast<unsigned>(i);
            auto nameField = bytes.U32(entry);
            auto target = bytes.U32(entry + 4);
            // A failed read ends this directory, since later entries lie further on.
            if (!nameField || !target) return;
            auto key = Key(*nameField);
            if (!key) continue;
            PeResource next = path;
            // A language given by a string keeps id 0.
            if (level == 0) next.type = *key;
            else if (level == 1) next.name = *key;
            else next.language = key->id;
            const bool isDirectory = (*target & 0x80000000u) != 0;
            const std::uint32_t offset = *target & 0x7FFFFFFFu;
            // The high bit of the target marks a subdirectory; the low 31 bits are its offset from
            // the root. level < 2 keeps the recursion to three levels.
            if (isDirectory) {
                // A directory may only point further into the tree, which also rules out loops.
                if (level < 2 && offset > relative) Directory(offset, level + 1, next);
                continue;
            }
            if (level == 0) continue; // data straight under a type: not a resource
            // Data directly under a name, without a language level, is recorded with language 0.
            Leaf(offset, next);
        }
    }

    // A data entry starts with the data's RVA and its size. The RVA is mapped through the
    // sections, and the whole range must lie in the file before it is kept. A size of 0 is kept.
    void Leaf(std::uint32_t relative, PeResource res) {
        const std::uint64_t at = static_cast<std::uint64_t>(rootOffset) + relative;
        auto rva = bytes.U32(at);
        auto size = bytes.U32(at + 4);
        if (!rva || !size) return;
        auto fileOffset = RvaToOffset(sections, *rva);
        if (!fileOffset || !bytes.Has(*fileOffset, *size)) return;
        res.fileOffset = *fileOffset;
        res.size = *size;
        out.push_back(std::move(res));
    }
};

} // namespace

std::optional<std::vector<PeResource>> ReadPeResources(std::span<const std::uint8_t> file) {
    Bytes b(file);
    // A file too short to hold the word yields nullopt, which compares unequal and is rejected.
    if (b.U16(0) != 0x5A4D) return std::nullopt; // "MZ"
    auto peOffset = b.U32(0x3C);
    if (!peOffset || b.U32(*peOffset) != 0x00004550u) return std::nullopt; // "PE\0\0"
    // The file header follows the 4-byte signature: the section count is at +2, the optional
    // header size at +16, and the optional header itself at +20.
    const std::uint64_t fileHeader = static_cast<std::uint64_t>(*peOffset) + 4;
    auto sectionCount = b.U16(fileHeader + 2);
    auto optionalSize = b.U16(fileHeader + 16);
    const std::uint64_t optional = fileHeader + 20;
    auto magic = b.U16(optional);
    if (!sectionCount || !optionalSize || !magic) return std::nullopt;
    std::uint64_t directories = 0;
    // The data directories start at 96 bytes in PE32 and 112 in PE32+, and their count is the
    // dword just before them.
    if (*magic == 0x10B) directories = optional + 96;      // PE32
    else if (*magic == 0x20B) directories = optional + 112; // PE32+
    else return std::nullopt;
    std::vector<PeResource> out;
    auto directoryCount = b.U32(directories - 4);
    // The resource directory is entry 2, 8 bytes each, so it needs at least 3 entries inside the
    // optional header; in PE32 that means an optional header size of at least 120. A real PE
    // without them gives an empty list, not nullopt.
    if (!directoryCount || *directoryCount < 3 || directories + 24 > optional + *optionalSize) return out;
    auto resourceRva = b.U32(directories + 16);
    // RVA 0 means the file has no resources.
    if (!resourceRva || *resourceRva == 0) return out;

    std::vector<Section> sections;
    // The section table follows the optional header in 40-byte records: VirtualSize at +8,
    // VirtualAddress at +12, SizeOfRawData at +16 and PointerToRawData at +20.
    const std::uint64_t table = optional + *optionalSize;
    for (std::uint16_t i = 0; i < *sectionCount; ++i) {
        const std::uint64_t s = table + 40ull * i;
        auto vsize = b.U32(s + 8), va = b.U32(s + 12), rsize = b.U32(s + 16), roff = b.U32(s + 20);
        // A truncated table keeps the sections read so far.
        if (!vsize || !va || !rsize || !roff) break;
        sections.push_back({*va, *vsize, *roff, *rsize});
    }
    auto root = RvaToOffset(sections, *resourceRva);
    if (!root) return out;
    Walker w{b, *root, *resourceRva, sections, out};
    w.Directory(0, 0, PeResource{});
    return out;
}

} // namespace platform::resources
