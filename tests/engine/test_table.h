// A signature table of a test's own, built record by record, terminator appended.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/signature_table.h"

using Pattern = std::array<unsigned char, 20>;

// bytes_ always ends in one all-zero terminator record, and Add returns *this so calls can chain.
class TestTable {
  public:
    TestTable& Add(const std::string& name, std::int32_t size, std::int32_t mode, std::int32_t offset1,
                   const Pattern& p1, std::int32_t offset2, const Pattern& p2) {
        EntryPointSignatureFields f;
        f.name = name;
        f.fileSize = size;
        f.sizeMode = mode;
        f.probe1Offset = offset1;
        f.probe2Offset = offset2;
        std::copy(p1.begin(), p1.end(), f.probe1Pattern);
        std::copy(p2.begin(), p2.end(), f.probe2Pattern);
        unsigned char record[EntryPointSignatureSize];
        EXPECT_TRUE(EncodeEntryPointSignature(f, record));
        // Inserting before the last EntryPointSignatureSize bytes keeps the terminator at the end.
        // After two Adds, bytes_ holds three records.
        bytes_.insert(bytes_.end() - EntryPointSignatureSize, record, record + EntryPointSignatureSize);
        return *this;
    }
    // A new SignatureTable is made over bytes_ on each call, so records added since the last call
    // are included.
    SignatureTable table() const { return SignatureTable(bytes_.data()); }

  private:
    std::vector<unsigned char> bytes_ = std::vector<unsigned char>(EntryPointSignatureSize, 0);
};

