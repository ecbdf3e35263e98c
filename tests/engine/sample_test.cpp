// Every record of the built-in table is real: a PE file of exactly its size, read and mapped by
// the engine, carries its two patterns - and matches no earlier record.
#include <gtest/gtest.h>

#include "engine/memory_file_view.h"
#include "engine/pe_reader.h"
#include "engine/signature_matcher.h"
#include "tests/engine/test_table.h"
#include "tools/sigsample/sample_builder.h"

namespace {

TEST(Samples, EveryRecordHasASampleThatMatchesItFirst) {
    const SignatureTable table = SignatureTable::BuiltIn();
    std::size_t index = 0;
    for (EntryPointSignature record : table) {
        auto sample = sigsample::BuildSample(table, index);
        ASSERT_TRUE(sample.ok()) << sample.error();
        EXPECT_EQ(sample->size(), static_cast<std::size_t>(record.fileSize())) << index;
        // Checked here again, apart from the builder's own check.
        EXPECT_EQ(sigsample::MatchImage(table, *sample), static_cast<int>(index));
        ++index;
    }
    EXPECT_EQ(index, 806u);
}

TEST(Samples, ASampleWithOneProbeChangedMatchesNothing) {
    const SignatureTable table = SignatureTable::BuiltIn();
    auto sample = sigsample::BuildSample(table, 348); // probes megabytes past the entry point
    ASSERT_TRUE(sample.ok()) << sample.error();
    engine::MemoryFileView file(*sample);
    PeImageInfo info;
    ASSERT_TRUE(engine::ReadPeFileHeader(file, info) && engine::ReadPeSectionTable(file, info));
    const EntryPointSignature record = table.Record(348);
    const std::uint32_t at =
        engine::RvaToFileOffset(info.AddressOfEntryPoint() + record.probe2Offset(), file, info);
    ASSERT_LT(at + 20, sample->size());
    (*sample)[at + 19] ^= 0xFF;
    EXPECT_EQ(sigsample::MatchImage(table, *sample), NoSignatureMatched);
}

TEST(Samples, LaysOutProbesLessThanTwentyBytesApart) {
    // RVAs 11 bytes apart: the two patterns overlap in the image, so the builder puts them in
    // different sections and different places of the file.
    Pattern first, second;
    first.fill(0x5A);
    second.fill(0xA5);
    TestTable table;
    table.Add("W32/Close.Probes", sigsample::MinimumImageSize, SizeModeExact, -8, first, 3, second);
    auto sample = sigsample::BuildSample(table.table(), 0);
    ASSERT_TRUE(sample.ok()) << sample.error();
    EXPECT_EQ(sigsample::MatchImage(table.table(), *sample), 0);
}

TEST(Samples, RefusesWhatCannotBeLaidOut) {
    Pattern p;
    p.fill(1);
    TestTable table;
    table.Add("W32/Too.Small", sigsample::MinimumImageSize - 1, SizeModeExact, -8, p, 8, p)
        .Add("W32/Same.Probe", 4096, SizeModeExact, 8, p, 8, p)
        .Add("W32/Never", 4096, 0, -8, p, 8, p);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(sigsample::BuildSample(table.table(), i).ok()) << i;
    }
}

} // namespace
