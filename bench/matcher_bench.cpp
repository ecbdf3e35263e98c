// The entry-point matcher over the built-in table, as ratios against reading the PE headers
// alone (the floor: every PE file costs that much before the table is walked):
// - a PE file whose size no record has: the walk is 806 size tests and no file access;
// - a PE file of the size most records share: each of those records costs a probe read.
// Times are printed by Google Benchmark; the ratios follow them.
#include <benchmark/benchmark.h>

#include "bench/ratio_reporter.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/memory_file_view.h"
#include "engine/pe_reader.h"
#include "engine/signature_matcher.h"
#include "tools/sigsample/sample_builder.h"

namespace {

// The size shared by the most records, and a size no record has.
struct Sizes {
    std::int32_t shared = 0;
    int sharedBy = 0;
    std::int32_t unused = 0;
};

Sizes FindSizes() {
    std::map<std::int32_t, int> count;
    for (EntryPointSignature r : SignatureTable::BuiltIn()) ++count[r.fileSize()];
    Sizes s;
    for (const auto& [size, n] : count) {
        if (n > s.sharedBy) s = {size, n, 0};
    }
    s.unused = s.shared + 1;
    while (count.count(s.unused)) ++s.unused;
    return s;
}

// A clean PE image of `size` bytes (patterns no record has).
std::vector<unsigned char> CleanImage(std::int32_t size) {
    const unsigned char pattern[20] = {0x42, 0x42, 0x42};
    auto image = sigsample::BuildProbeImage(static_cast<std::uint32_t>(size), {-0x40, pattern},
                                            {0x40, pattern});
    if (!image) std::fprintf(stderr, "matcher_bench: %s\n", image.error().c_str());
    return image ? std::move(*image) : std::vector<unsigned char>{};
}

void ReadHeadersOnly(benchmark::State& state, std::int32_t size) {
    const std::vector<unsigned char> image = CleanImage(size);
    for (auto _ : state) {
        engine::MemoryFileView file(image);
        PeImageInfo info;
        benchmark::DoNotOptimize(engine::ReadPeFileHeader(file, info) &&
                                 engine::ReadPeSectionTable(file, info));
    }
}

void HeadersAndMatch(benchmark::State& state, std::int32_t size) {
    const std::vector<unsigned char> image = CleanImage(size);
    const SignatureTable table = SignatureTable::BuiltIn();
    for (auto _ : state) {
        engine::MemoryFileView file(image);
        PeImageInfo info;
        if (engine::ReadPeFileHeader(file, info) && engine::ReadPeSectionTable(file, info)) {
            benchmark::DoNotOptimize(
                engine::FindMatchingSignature(table, file, file.Length(), info));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const Sizes sizes = FindSizes();
    const std::string floor = "headers only";
    const std::string none = "match, size of no record";
    const std::string several = "match, size of " + std::to_string(sizes.sharedBy) + " records";
    benchmark::RegisterBenchmark(floor.c_str(), ReadHeadersOnly, sizes.unused);
    benchmark::RegisterBenchmark(none.c_str(), HeadersAndMatch, sizes.unused);
    benchmark::RegisterBenchmark(several.c_str(), HeadersAndMatch, sizes.shared);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const std::string& name : {none, several}) reporter.PrintRatio(name, floor);
    benchmark::Shutdown();
    return 0;
}
