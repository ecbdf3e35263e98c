// sample, match and pe-map: the table and the PE reader against files of the host.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>

#include "engine/pe_reader.h"
#include "engine/signature_matcher.h"
#include "tools/scrubwell-sigtool/host_file_view.h"
#include "tools/scrubwell-sigtool/sigtool.h"
#include "tools/sigsample/sample_builder.h"

namespace sigtool {
namespace {

// Accepts only text that is a number from end to end. For base 16 a leading `0x` or `0X` is
// skipped, so "0x1A" and "1A" both give 26. Empty text fails because first == last. "0x" alone is
// not stripped (its size is not above 2): only its "0" parses, the end check fails, and so it
// fails too.
template <typename T> bool ParseNumber(const std::string& text, T& value, int base) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (base == 16 && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        first += 2;
    }
    const auto [end, error] = std::from_chars(first, last, value, base);
    return first != last && error == std::errc() && end == last;
}

// Counts records by walking the table's iterators from begin to end. This gives the upper bound
// that the INDEX check uses.
std::size_t RecordCount(const SignatureTable& table) {
    std::size_t count = 0;
    for (auto it = table.begin(); it != table.end(); ++it) ++count;
    return count;
}

// Reads the headers the way the program does; false for a file the reader does not accept.
bool ReadHeaders(HostFileView& file, PeImageInfo& info) {
    // `&&` stops after a rejected file header, so the section table is read only once the header
    // has filled `info`.
    return engine::ReadPeFileHeader(file, info) && engine::ReadPeSectionTable(file, info);
}

} // namespace

int SampleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const SignatureTable table = SignatureTable::BuiltIn();
    std::size_t index = 0;
    // INDEX must be decimal and below the record count: with 5 records, 0 to 4 are accepted and 5
    // gives the usage.
    if (!ParseNumber(args[0], index, 10) || index >= RecordCount(table)) {
        err << "scrubwell-sigtool: INDEX must be a record number from 0 to "
            << RecordCount(table) - 1 << "\n";
        return BadArguments;
    }
    auto sample = sigsample::BuildSample(table, index);
    if (!sample) {
        err << "scrubwell-sigtool: no sample: " << sample.error() << "\n";
        return 1;
    }
    std::ofstream file(args[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(sample->data()),
               static_cast<std::streamsize>(sample->size()));
    file.close();
    // Checking the stream after close() catches a failed open, a failed write and a failed close
    // alike.
    if (!file) {
        err << "scrubwell-sigtool: " << args[1] << ": cannot be written\n";
        return 1;
    }
    // One tab-separated line: the file written, the index, the record's name and the sample's
    // size.
    out << args[1] << "\t" << index << "\t" << table.Record(index).name() << "\t"
        << sample->size() << " bytes\n";
    return 0;
}

// Each path is handled on its own. A file that cannot be opened sets status 1 but the loop goes
// on. A file that is not a PE image is reported on `out` with `-` and leaves the status unchanged.
int MatchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const SignatureTable table = SignatureTable::BuiltIn();
    int status = 0;
    for (const std::string& path : args) {
        HostFileView file(path);
        if (!file.is_open()) {
            err << "scrubwell-sigtool: " << path << ": cannot be opened\n";
            status = 1;
            continue;
        }
        PeImageInfo info;
        if (!ReadHeaders(file, info)) {
            out << path << "\t-\tnot a PE image\n";
            continue;
        }
        // Gives either a record index or NoSignatureMatched. Both are reported on `out`.
        const int found = engine::FindMatchingSignature(table, file, file.Length(), info);
        if (found == NoSignatureMatched) {
            out << path << "\t-\tclean\n";
        } else {
            out << path << "\t" << found << "\t"
                << table.Record(static_cast<std::size_t>(found)).name() << "\n";
        }
    }
    return status;
}

int PeMapCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::uint32_t> rvas;
    // Every RVA is parsed before the file is opened, so a bad RVA gives the usage without touching
    // the file. "0x1000" and "1000" both mean 0x1000.
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::uint32_t rva = 0;
        if (!ParseNumber(args[i], rva, 16)) {
            err << "scrubwell-sigtool: \"" << args[i] << "\" is not a hexadecimal RVA\n";
            return BadArguments;
        }
        rvas.push_back(rva);
    }
    HostFileView file(args[0]);
    if (!file.is_open()) {
        err << "scrubwell-sigtool: " << args[0] << ": cannot be opened\n";
        return 1;
    }
    PeImageInfo info;
    if (!ReadHeaders(file, info)) {
        out << "not a PE image\n";
        return 1;
    }
    // The longest line, the header line with a ten-digit section count, is 56 characters plus the
    // terminator, so 64 bytes suffice.
    char line[64];
    std::snprintf(line, sizeof line, "entry=0x%08x headers=0x%08x sections=%u\n",
                  info.AddressOfEntryPoint(), info.SizeOfHeaders(),
                  static_cast<unsigned>(info.NumberOfSections()));
    out << line;
    for (std::uint32_t rva : rvas) {
        std::snprintf(line, sizeof line, "0x%08x -> 0x%08x\n", rva,
                      engine::RvaToFileOffset(rva, file, info));
        out << line;
    }
    return 0;
}

} // namespace sigtool
