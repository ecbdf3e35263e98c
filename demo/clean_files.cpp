/*
 * Generates the demo machine's clean files the same way on every run. A fixed-seed Numbers
 * generator picks each file's folder, stem and extension. Every tenth file is a PE image from
 * CleanPe, and the rest are lines of words. CleanPe keeps trying derived seeds until sigsample's
 * matcher finds no record of the built-in table, so its output depends only on the seed and that
 * table.
 */
#include "demo/clean_files.h"

#include <array>
#include <string>

#include "engine/signature_matcher.h"
#include "engine/signature_table.h"
#include "tools/sigsample/sample_builder.h"

namespace demo {
namespace {

// A small linear congruential generator: the same numbers on every host and compiler, which
// std::minstd_rand's distributions do not promise.
class Numbers {
  public:
    // The seed is scrambled by a multiply before the +1, so nearby seeds start far apart; seed 0
    // starts at state 1.
    explicit Numbers(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    std::uint32_t Next() {
        // Unsigned arithmetic wraps, so this is the step of a generator modulo 2^32.
        state_ = state_ * 1664525u + 1013904223u;
        // The low bits of a power-of-two-modulus generator repeat with short periods, so they are
        // dropped, leaving a value below 2^24.
        return state_ >> 8;
    }
    // `n` must not be 0, or the modulo divides by zero.
    std::uint32_t Below(std::uint32_t n) { return Next() % n; }

  private:
    std::uint32_t state_;
};

constexpr std::array<const char*, 12> kWords = {"report", "budget", "letter", "notes",  "photo", "backup",
                                                "invoice", "recipe", "travel", "minutes", "draft", "list"};
constexpr std::array<const char*, 6> kTextExtensions = {".txt", ".doc", ".ini", ".log", ".csv", ".htm"};
constexpr std::array<const char*, 3> kPeExtensions = {".exe", ".dll", ".ocx"};

std::string Words(Numbers& n, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += kWords[n.Below(kWords.size())];
        // Every twelfth word ends its line with CRLF: with 20 words, word 11 ends the first line
        // and the text ends in a blank.
        text += (i % 12 == 11) ? "\r\n" : " ";
    }
    return text;
}

} // namespace

std::vector<unsigned char> CleanPe(std::uint32_t seed) {
    const SignatureTable& table = SignatureTable::BuiltIn();
    for (std::uint32_t attempt = 0;; ++attempt) {
        // Each attempt gets its own generator, so a retry draws new bytes while the same seed
        // always repeats the same sequence of attempts.
        Numbers n(seed * 7919u + attempt);
        std::array<unsigned char, 20> first{}, second{};
        for (auto& b : first) b = static_cast<unsigned char>(n.Next());
        for (auto& b : second) b = static_cast<unsigned char>(n.Next());
        // Sizes run from 2048 to 5632 in steps of 512.
        const std::uint32_t size = 2048 + 512 * n.Below(8);
        const auto offset = static_cast<std::int32_t>(n.Below(64));
        // The second probe sits 40 bytes after the first, and the offset is below 64; a failed
        // build simply moves on to the next attempt.
        auto image = sigsample::BuildProbeImage(size, {offset, first.data()}, {offset + 40, second.data()});
        // A chance match of 40 random bytes against the table does not happen in practice;
        // checking keeps the demo's counts honest all the same.
        if (image && sigsample::MatchImage(table, *image) == NoSignatureMatched) return std::move(*image);
    }
}

void AddCleanFiles(platform::MachineBuilder& builder, const platform::Profile& profile, int count) {
    const std::array<std::string, 8> folders = {
        profile.windowsDir + "\\Help",
        profile.windowsDir + "\\Media",
        profile.systemDir + "\\setup",
        "C:\\Program Files\\Notepad Plus",
        "C:\\Program Files\\Common Files\\Shared",
        "C:\\My Documents",
        "D:\\Archive",
        "D:\\Music\\Playlists",
    };
    // A fixed seed gives the same folders, names and contents for the same profile and count.
    Numbers n(20031);
    for (int i = 0; i < count; ++i) {
        // Yields folders such as D:\Archive\budget7, with a suffix from 0 to 19.
        const std::string folder = folders[n.Below(folders.size())] + "\\" + kWords[n.Below(kWords.size())] +
                                   std::to_string(n.Below(20));
        const std::string stem = std::string(kWords[n.Below(kWords.size())]) + std::to_string(i);
        // Files 0, 10, 20 and so on are PE programs, each seeded by its index.
        if (i % 10 == 0) {
            builder.File(folder + "\\" + stem + kPeExtensions[n.Below(kPeExtensions.size())],
                         CleanPe(static_cast<std::uint32_t>(i)));
        } else {
            // Each text file holds 20 to 419 words.
            builder.File(folder + "\\" + stem + kTextExtensions[n.Below(kTextExtensions.size())],
                         Words(n, 20 + static_cast<int>(n.Below(400))));
        }
    }
}

} // namespace demo
