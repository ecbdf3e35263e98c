/*
 * Gathers counts, ranges and index lists over a signature table in one pass over its records, then
 * prints them as tab-separated lines. ComputeTableStats builds a TableStats from the records
 * alone. PrintTableStats reads both the stats and the table, looking records up again by the
 * indices stored in zeroProbe1 and zeroProbe2, so it needs the same table the stats came from.
 */
#include "tools/sigsample/table_stats.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace sigsample {
namespace {

bool AllZero(const unsigned char* bytes, std::size_t n) {
    return std::all_of(bytes, bytes + n, [](unsigned char b) { return b == 0; });
}

} // namespace

TableStats ComputeTableStats(const SignatureTable& table) {
    TableStats s;
    std::unordered_map<std::string, std::size_t> nameAt;
    std::map<std::int32_t, std::set<std::string>> namesBySize;
    std::string previous;
    const unsigned char* end = table.bytes();
    for (EntryPointSignature r : table) {
        const std::string name(r.name());
        // try_emplace inserts only an unseen name, giving it the index it will have in s.names, so
        // names keeps the order of first appearance.
        auto [it, fresh] = nameAt.try_emplace(name, s.names.size());
        if (fresh) s.names.push_back({name, 0, 0});
        NameStats& n = s.names[it->second];
        ++n.records;
        // A run starts at the first record or at any change of name. The first-record test keeps
        // an empty first name from matching the empty previous. Names A, A, B, A give A 3 records
        // in 2 runs and B one of each.
        if (s.records == 0 || name != previous) ++n.runs;
        previous = name;
        s.longestName = std::max(s.longestName, name.size());
        ++s.sizeModes[r.sizeMode()];
        namesBySize[r.fileSize()].insert(name);
        const std::int32_t p1 = r.probe1Offset(), p2 = r.probe2Offset();
        // The first record seeds every minimum and maximum, so the zero defaults never enter the
        // ranges.
        if (s.records == 0) {
            s.minFileSize = s.maxFileSize = r.fileSize();
            s.minProbe1 = s.maxProbe1 = p1;
            s.minProbe2 = s.maxProbe2 = p2;
        }
        s.minFileSize = std::min(s.minFileSize, r.fileSize());
        s.maxFileSize = std::max(s.maxFileSize, r.fileSize());
        s.minProbe1 = std::min(s.minProbe1, p1);
        s.maxProbe1 = std::max(s.maxProbe1, p1);
        s.minProbe2 = std::min(s.minProbe2, p2);
        s.maxProbe2 = std::max(s.maxProbe2, p2);
        s.probe1BeforeEntry += p1 < 0;
        s.probe2BeforeEntry += p2 < 0;
        s.zeroOffsets += (p1 == 0 || p2 == 0);
        s.equalOffsets += p1 == p2;
        // s.records is still this record's index here, because it is only incremented below.
        if (AllZero(r.probe1Pattern(), SignaturePatternLength)) s.zeroProbe1.push_back(s.records);
        if (AllZero(r.probe2Pattern(), SignaturePatternLength)) s.zeroProbe2.push_back(s.records);
        ++s.records;
        // Points just past this record. After the loop it is the record that ends the table, or
        // the start of the bytes when there are no records.
        end = r.bytes() + EntryPointSignatureSize;
    }
    s.terminatorAllZero = AllZero(end, EntryPointSignatureSize);
    s.distinctSizes = static_cast<int>(namesBySize.size());
    // A size counts as shared only when different names carry it: two records named A with the
    // same size do not count.
    for (const auto& [size, names] : namesBySize) s.sizesSharedByNames += names.size() > 1;
    for (const NameStats& n : s.names) s.namesInSeveralRuns += n.runs > 1;
    return s;
}

void PrintTableStats(const SignatureTable& table, const TableStats& s, std::ostream& out) {
    // Formats the count, then each listed record's index, name and size.
    auto indices = [&](const std::vector<int>& list) {
        std::string text = std::to_string(list.size());
        for (int i : list) {
            const EntryPointSignature r = table.Record(static_cast<std::size_t>(i));
            text += " (record " + std::to_string(i) + " " + std::string(r.name()) + " size " +
                    std::to_string(r.fileSize()) + ")";
        }
        return text;
    };
    out << "records\t" << s.records << "\n"
        << "terminator\t" << (s.terminatorAllZero ? "108 zero bytes" : "NOT all zero") << "\n"
        << "distinct names\t" << s.names.size() << "\n"
        << "names in more than one run\t" << s.namesInSeveralRuns << "\n"
        << "longest name\t" << s.longestName << "\n"
        << "size modes";
    // sizeModes is an ordered map, so the modes print in ascending order.
    for (const auto& [mode, count] : s.sizeModes) out << "\t" << mode << ": " << count;
    out << "\n"
        << "fileSize range\t" << s.minFileSize << " to " << s.maxFileSize << "\n"
        << "distinct sizes\t" << s.distinctSizes << "\n"
        << "sizes shared by different names\t" << s.sizesSharedByNames << "\n"
        << "probe1Offset range\t" << s.minProbe1 << " to " << s.maxProbe1 << "\n"
        << "probe2Offset range\t" << s.minProbe2 << " to " << s.maxProbe2 << "\n"
        << "probe1 before the entry point\t" << s.probe1BeforeEntry << "\n"
        << "probe2 before the entry point\t" << s.probe2BeforeEntry << "\n"
        << "records with a zero offset\t" << s.zeroOffsets << "\n"
        << "records with two equal offsets\t" << s.equalOffsets << "\n"
        << "all-zero probe1 patterns\t" << indices(s.zeroProbe1) << "\n"
        << "all-zero probe2 patterns\t" << indices(s.zeroProbe2) << "\n"
        << "names in order of first appearance (records, runs)\n";
    for (const NameStats& n : s.names) out << n.name << "\t" << n.records << "\t" << n.runs << "\n";
}

} // namespace sigsample
