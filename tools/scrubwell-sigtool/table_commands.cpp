// list, stats and dump: the built-in table as the program holds it.
#include <cstdio>

#include "engine/signature_table.h"
#include "tools/scrubwell-sigtool/sigtool.h"
#include "tools/sigsample/table_stats.h"

namespace sigtool {
namespace {

// Writes exactly SignaturePatternLength bytes from `bytes` as lowercase hexadecimal, high digit
// first, so the byte 0x4D becomes "4d".
std::string Hex(const unsigned char* bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < SignaturePatternLength; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

} // namespace

int ListCommand(const std::vector<std::string>&, std::ostream& out, std::ostream&) {
    out << "index\tname\tfileSize\tsizeMode\tprobe1Offset\tprobe1Pattern\tprobe2Offset\t"
           "probe2Pattern\n";
    int index = 0;
    // Indexes count in iteration order from 0, which are the same numbers that `sample` accepts as
    // INDEX.
    for (EntryPointSignature r : SignatureTable::BuiltIn()) {
        out << index++ << "\t" << r.name() << "\t" << r.fileSize() << "\t" << r.sizeMode() << "\t"
            << r.probe1Offset() << "\t" << Hex(r.probe1Pattern()) << "\t" << r.probe2Offset()
            << "\t" << Hex(r.probe2Pattern()) << "\n";
    }
    return 0;
}

int StatsCommand(const std::vector<std::string>&, std::ostream& out, std::ostream&) {
    const SignatureTable table = SignatureTable::BuiltIn();
    sigsample::PrintTableStats(table, sigsample::ComputeTableStats(table), out);
    return 0;
}

int DumpCommand(const std::vector<std::string>&, std::ostream& out, std::ostream&) {
    out.write(reinterpret_cast<const char*>(EntryPointSignatureTable),
              static_cast<std::streamsize>(EntryPointSignatureTableSize));
    // The raw table bytes go straight to `out`. A failed write gives 1 here, and main also checks
    // the final flush.
    return out ? 0 : 1;
}

} // namespace sigtool
