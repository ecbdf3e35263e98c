// Build step: compiles the readable signature table (one record a line) into a C++ source file
// that defines the constant table of packed 108-byte records and its zero terminator.
//   sw_table_compiler INPUT.txt OUTPUT.cpp
// A malformed line stops the build with the line's number and what is wrong with it.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/compiler_io.h"
#include "engine/entry_point_signature.h"

namespace {

std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

bool ParseInt32(std::string_view text, std::int32_t& out) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    out = static_cast<std::int32_t>(value);
    return true;
}

bool ParsePattern(std::string_view text, unsigned char* out) {
    if (text.size() != 2 * SignaturePatternLength) return false;
    for (std::size_t i = 0; i < SignaturePatternLength; ++i) {
        unsigned value = 0;
        const char* first = text.data() + 2 * i;
        const auto [end, error] = std::from_chars(first, first + 2, value, 16);
        if (error != std::errc() || end != first + 2) return false;
        out[i] = static_cast<unsigned char>(value);
    }
    return true;
}

bool PrintableName(std::string_view name) {
    if (name.empty()) return false; // an empty name would end the table early
    for (char c : name) {
        if (c < 0x21 || c > 0x7e) return false;
    }
    return true;
}

// Parses one record line; an empty string on success, else what is wrong.
std::string ParseRecord(std::string_view line, unsigned char* record) {
    const std::vector<std::string_view> f = SplitTabs(line);
    if (f.size() != 7) return "wants 7 tab-separated fields, has " + std::to_string(f.size());
    EntryPointSignatureFields fields;
    fields.name = f[0];
    if (!PrintableName(fields.name)) return "name must be printable ASCII without blanks";
    if (!ParseInt32(f[1], fields.fileSize)) return "fileSize is not a 32-bit integer";
    if (!ParseInt32(f[2], fields.sizeMode)) return "sizeMode is not a 32-bit integer";
    if (!ParseInt32(f[3], fields.probe1Offset)) return "probe1Offset is not a 32-bit integer";
    if (!ParseInt32(f[4], fields.probe2Offset)) return "probe2Offset is not a 32-bit integer";
    if (!ParsePattern(f[5], fields.probe1Pattern)) return "probe1Pattern is not 40 hex digits";
    if (!ParsePattern(f[6], fields.probe2Pattern)) return "probe2Pattern is not 40 hex digits";
    if (!EncodeEntryPointSignature(fields, record)) {
        return "name longer than " + std::to_string(SignatureNameSize - 1) + " characters";
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: sw_table_compiler INPUT.txt OUTPUT.cpp\n";
        return 2;
    }
    std::vector<unsigned char> table;
    std::vector<std::string> names;
    const bool read = tablecompiler::ForEachRecordLine(argv[1], [&](std::string_view line) {
        unsigned char record[EntryPointSignatureSize];
        std::string problem = ParseRecord(line, record);
        if (problem.empty()) {
            table.insert(table.end(), record, record + EntryPointSignatureSize);
            names.emplace_back(EntryPointSignature(record).name());
        }
        return problem;
    });
    if (!read) return 1;
    table.resize(table.size() + EntryPointSignatureSize, 0); // the terminator

    std::ostringstream out;
    out << "// Compiled at build time from data/entry_point_signatures.txt; do not edit.\n"
        << "#include \"engine/signature_table.h\"\n\n"
        << "const unsigned char EntryPointSignatureTable[" << table.size() << "] = {\n";
    char byte[8];
    for (std::size_t r = 0; r * EntryPointSignatureSize < table.size(); ++r) {
        out << "    // " << r << " " << (r < names.size() ? names[r] : "(end of table)") << "\n";
        for (std::size_t i = 0; i < EntryPointSignatureSize; ++i) {
            if (i % 12 == 0) out << "   ";
            std::snprintf(byte, sizeof byte, " 0x%02x,", table[r * EntryPointSignatureSize + i]);
            out << byte;
            if (i % 12 == 11) out << "\n";
        }
    }
    out << "};\n\n"
        << "const std::size_t EntryPointSignatureTableSize = sizeof(EntryPointSignatureTable);\n"
        << "static_assert(sizeof(EntryPointSignatureTable) == " << names.size() + 1
        << " * EntryPointSignatureSize);\n";

    return tablecompiler::WriteGeneratedSource(argv[2], out.str()) ? 0 : 1;
}
