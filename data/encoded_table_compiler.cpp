// Build step: compiles the readable encoded-file signature table (one record a line, the
// pattern stored XOR 0x55) into a C++ source file that defines the table of packed 170-byte
// records. The table stays writable: the program unscrambles the patterns in place, once. A
// read-only copy as stored serves the tools, whatever the program's table holds by then.
//   sw_encoded_table_compiler INPUT.txt OUTPUT.cpp
// A malformed line stops the build with the line's number and what is wrong with it.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/compiler_io.h"
#include "engine/encoded_file_signature.h"
#include "engine/encoded_matcher.h"

namespace {

template <typename T> bool ParseField(std::string_view text, T& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}



// Parses one record line into `record`; an empty string on success, else what is wrong.
std::string ParseRecord(std::string_view line, unsigned char* record) {
    std::vector<std::string_view> f;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        f.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    if (f.size() != 10) return "wants 10 tab-separated fields, has " + std::to_string(f.size());
    EncodedFileSignatureFields fields;
    fields.name = f[0];
    if (fields.name.empty()) return "the name is empty";
    if (!ParseField(f[1], fields.declaredSize)) return "declaredSize is not a 32-bit integer";
    if (!ParseField(f[2], fields.position)) return "position is not a 16-bit integer";
    if (!ParseField(f[3], fields.patternLength)) return "patternLength is not a 16-bit count";
    if (!ParseField(f[4], fields.window)) return "window is not a 16-bit integer";
    if (!ParseField(f[5], fields.matchKind)) return "matchKind is not a 16-bit integer";
    if (!ParseField(f[6], fields.reserved137)) return "reserved137 is not a 16-bit integer";
    if (!ParseField(f[7], fields.sizeKind)) return "sizeKind is not a 16-bit integer";
    if (!ParseField(f[8], fields.reserved141)) return "reserved141 is not a 16-bit integer";
    if (f[9].size() != 2 * EncodedPatternCapacity) return "the pattern is not 200 hex digits";
    for (std::size_t i = 0; i < EncodedPatternCapacity; ++i) {
        unsigned value = 0;
        const char* first = f[9].data() + 2 * i;
        const auto [end, error] = std::from_chars(first, first + 2, value, 16);
        if (error != std::errc() || end != first + 2) return "the pattern is not 200 hex digits";
        fields.clearPattern[i] = static_cast<unsigned char>(value ^ EncodedPatternKey);
    }
    if (fields.patternLength == 0 || fields.patternLength > EncodedPatternCapacity) {
        return "patternLength must be 1 to 100";
    }
    for (std::size_t i = 0; i < fields.patternLength; ++i) {
        if (engine::IsEncodedWhitespace(fields.clearPattern[i])) {
            return "the clear pattern holds a whitespace byte at " + std::to_string(i) +
                   ": the record could never match";
        }
    }
    if (!EncodeEncodedFileSignature(fields, record)) return "the name is longer than 24 characters";
    return {};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: sw_encoded_table_compiler INPUT.txt OUTPUT.cpp\n";
        return 2;
    }
    std::vector<unsigned char> table;
    const bool read = tablecompiler::ForEachRecordLine(argv[1], [&table](std::string_view line) {
        unsigned char record[EncodedFileSignatureSize];
        std::string problem = ParseRecord(line, record);
        if (problem.empty()) table.insert(table.end(), record, record + EncodedFileSignatureSize);
        return problem;
    });
    if (!read) return 1;
    if (table.empty()) {
        std::cerr << argv[1] << ": holds no record\n";
        return 1;
    }

    std::ostringstream out;
    out << "// Compiled at build time from data/encoded_file_signatures.txt; do not edit.\n"
        << "#include \"engine/encoded_file_table.h\"\n\n"
        << "#define SW_ENCODED_TABLE_BYTES";
    char byte[8];
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (i % 12 == 0) out << " \\\n   ";
        std::snprintf(byte, sizeof byte, " 0x%02x,", table[i]);
        out << byte;
    }
    out << "\n\n"
        << "unsigned char EncodedFileSignatureTable[" << table.size()
        << "] = {SW_ENCODED_TABLE_BYTES};\n"
        << "const unsigned char EncodedFileSignatureStored[" << table.size()
        << "] = {SW_ENCODED_TABLE_BYTES};\n"
        << "const std::size_t EncodedFileSignatureTableSize = sizeof(EncodedFileSignatureTable);\n";

    return tablecompiler::WriteGeneratedSource(argv[2], out.str()) ? 0 : 1;
}
