// What the table compilers of the build share: reading a readable table one record line at a
// time, and writing the generated source so that an interrupted build never leaves half a
// table behind.
#pragma once

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>

namespace tablecompiler {

// Hands every record line of `path` (CR LF or LF; empty lines and lines that begin with '#'
// skipped) to `record`, which returns an empty string or what is wrong with the line. False,
// with the file, line number and reason on standard error, at the first bad line or when the
// file cannot be read.
inline bool ForEachRecordLine(const char* path,
                              const std::function<std::string(std::string_view)>& record) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << path << ": cannot be read\n";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string problem = record(line);
        if (!problem.empty()) {
            std::cerr << path << ":" << number << ": " << problem << "\n";
            return false;
        }
    }
    return true;
}

// Writes `text` to `path` through a temporary name. False, with the reason on standard error.
inline bool WriteGeneratedSource(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        if (!file) {
            std::cerr << temporary << ": cannot be written\n";
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::cerr << path << ": cannot be written\n";
        return false;
    }
    return true;
}

} // namespace tablecompiler
