// scrubwell-sigtool encoded-sample: a file that looks like the uuencoded copy, with the
// encoded-file pattern split across its lines, and that the encoded record matches.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/encoded_file_table.h"
#include "engine/encoded_matcher.h"
#include "engine/memory_file_view.h"
#include "tools/encoded_sample/encoded_sample.h"
#include "tools/scrubwell-sigtool/sigtool.h"

namespace {

namespace fs = std::filesystem;

TEST(EncodedSample, WritesAHostsFileThatCarriesThePatternAcrossLines) {
    // A steady-clock count in the file name keeps separate runs from writing over one another's
    // file.
    const fs::path file =
        fs::temp_directory_path() /
        ("encoded-sample-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::ostringstream out, err;
    ASSERT_EQ(sigtool::RunSigtool({"encoded-sample", file.string()}, out, err), 0) << err.str();
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The file is removed as soon as it has been read, so checks that fail below leave nothing
    // behind.
    fs::remove(file);

    // rfind at position 0 checks that the text starts with the uuencode header.
    ASSERT_EQ(text.rfind("begin 644 ", 0), 0u);
    ASSERT_GT(text.size(), 8u);
    // The last eight characters are a backtick line and an end line, each closed by CR LF.
    EXPECT_EQ(text.substr(text.size() - 8), "`\r\nend\r\n");
    // Lines of at most 61 characters, each ended by CR LF.
    std::istringstream lines(text);
    std::size_t count = 0;
    // getline splits at LF, so each line still ends in its CR; 62 is the 61 characters plus that
    // CR.
    for (std::string line; std::getline(lines, line); ++count) {
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.back(), '\r');
        EXPECT_LE(line.size(), 62u);
    }
    EXPECT_GT(count, 3u);

    const std::vector<unsigned char> pattern = encsample::ClearPattern(
        std::span<const unsigned char>(EncodedFileSignatureStored, EncodedFileSignatureTableSize), 0);
    const std::string clear(pattern.begin(), pattern.end());
    // As written, the file does not hold the pattern as one unbroken run of bytes.
    EXPECT_EQ(text.find(clear), std::string::npos); // split by a line break
    std::string stripped;
    // Dropping every character that IsEncodedWhitespace counts joins the split lines, and the
    // pattern then appears.
    for (char c : text) {
        if (!engine::IsEncodedWhitespace(static_cast<unsigned char>(c))) stripped += c;
    }
    EXPECT_NE(stripped.find(clear), std::string::npos);

    // The matcher gets a copy of the stored table put through ToggleEncodedPattern, so the stored
    // array stays as it was.
    std::vector<unsigned char> table(EncodedFileSignatureStored,
                                     EncodedFileSignatureStored + EncodedFileSignatureTableSize);
    ToggleEncodedPattern(table.data());
    const std::vector<unsigned char> bytes(text.begin(), text.end());
    engine::MemoryFileView view(bytes);
    auto windows = std::make_unique<engine::EncodedWindows>();
    // The result 0 is what the test takes to mean that the encoded record matched this file.
    EXPECT_EQ(engine::MatchEncodedTable(view, table, *windows), 0);
}

// Giving no file and giving two files are both refused with BadArguments.
TEST(EncodedSample, WantsExactlyOneFile) {
    std::ostringstream out, err;
    EXPECT_EQ(sigtool::RunSigtool({"encoded-sample"}, out, err), sigtool::BadArguments);
    EXPECT_EQ(sigtool::RunSigtool({"encoded-sample", "a", "b"}, out, err), sigtool::BadArguments);
}

} // namespace
