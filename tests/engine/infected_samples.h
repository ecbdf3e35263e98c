// The infected files of the detection tests: a PE file that record `index` of the built-in
// table matches first, and a uuencoded worm copy that the encoded-file record matches.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/signature_table.h"
#include "tools/encoded_sample/encoded_sample.h"
#include "tools/sigsample/sample_builder.h"

inline std::vector<unsigned char> InfectedSample(std::size_t index) {
    auto sample = sigsample::BuildSample(SignatureTable::BuiltIn(), index);
    EXPECT_TRUE(sample.ok()) << sample.error();
    return sample.ok() ? std::move(*sample) : std::vector<unsigned char>{};
}

inline std::string WormCopy() {
    auto sample = encsample::BuildBuiltInEncodedSample();
    EXPECT_TRUE(sample.ok()) << sample.error();
    return sample.ok() ? *sample : std::string();
}

// Record 507 ("W32/Crypt.Gw.Trojan") has the smallest file of the table: 3072 bytes.
inline constexpr std::size_t kSmallRecord = 507;
inline constexpr char kSmallRecordName[] = "W32/Crypt.Gw.Trojan";
