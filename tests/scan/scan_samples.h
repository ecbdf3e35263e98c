// Files for the scan's tests: a PE file that a record of the built-in table matches (the
// record's name is the threat name of its report lines), and a clean file.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/signature_table.h"
#include "tools/sigsample/sample_builder.h"

// Record 507 has the smallest file of the table (3072 bytes).
inline constexpr std::size_t SampleRecord = 507;

inline std::vector<unsigned char> TrojanFile(std::size_t record = SampleRecord) {
    auto sample = sigsample::BuildSample(SignatureTable::BuiltIn(), record);
    EXPECT_TRUE(sample.ok()) << sample.error();
    return sample.ok() ? std::move(*sample) : std::vector<unsigned char>{};
}

inline std::string TrojanName(std::size_t record = SampleRecord) {
    return std::string(SignatureTable::BuiltIn().Record(record).name());
}

// The line of a removed file.
inline std::string RemovedLine(const std::string& path, std::size_t record = SampleRecord) {
    return path + "     " + TrojanName(record) + " removed";
}

inline constexpr char CleanFile[] = "just some text, not a program";
