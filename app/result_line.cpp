/*
 * Classifies one results-list line by trying patterns in turn: a statistic (name, a
 * tab-colon-blanks separator, a whole number), then an action or system line ending in a known
 * outcome, else plain text. Each parser writes into the shared JSON object only after it has
 * matched, so a failed try leaves just the text there.
 */
#include "app/result_line.h"

#include <array>
#include <charconv>
#include <string_view>

namespace app {
namespace {

// Every outcome an action or system line ends with, the longer before the shorter when one
// ends the other.
constexpr std::array<std::string_view, 7> kOutcomes = {
    "not disinfected as per user's selection",
    "Not Disinfected As Per User's Selection",
    "Unable to remove",
    "Remove failed",
    "Rename failed",
    "removed",
    "renamed",
};

// Subjects written as system lines instead of paths; only an exact match of the whole subject
// counts.
constexpr std::array<std::string_view, 2> kSystemParts = {"System Memory", "System Registry"};

// Between the subject and the threat stand at least four blanks (five after a path).
constexpr std::string_view kGap = "    ";

bool ParseStatistic(const std::string& text, nlohmann::ordered_json& line) {
    // The first tab, colon and two blanks split the line, and from_chars must take everything
    // after them, e.g. "Files scanned\t\t:  42" gives name "Files scanned" and value 42; trailing
    // text after the digits makes it no statistic.
    const std::size_t colon = text.find("\t:  ");
    if (colon == std::string::npos) return false;
    const std::string_view digits = std::string_view(text).substr(colon + 4);
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return false;
    std::string_view name = std::string_view(text).substr(0, colon);
    // Only tabs are trimmed from the name; blanks before them stay in it.
    while (!name.empty() && name.back() == '\t')
        name.remove_suffix(1);
    line["kind"] = "statistic";
    line["name"] = std::string(name);
    line["value"] = value;
    return true;
}

bool ParseAction(const std::string& text, nlohmann::ordered_json& line) {
    const std::string_view whole(text);
    for (std::string_view outcome : kOutcomes) {
        // The first outcome in kOutcomes that the line ends with, behind one blank, is tried; when
        // the rest does not split into subject and threat, the next outcome is tried.
        if (whole.size() <= outcome.size() + 1 || !whole.ends_with(outcome)) continue;
        const std::string_view head = whole.substr(0, whole.size() - outcome.size());
        if (!head.ends_with(' ')) continue;
        const std::string_view subjectAndThreat = head.substr(0, head.size() - 1);
        // rfind takes the last run of four blanks, so blanks inside a path stay in the subject;
        // after a path's five blanks the run found starts one blank in, and the trim below drops
        // that blank. Example: "C:\a.exe", five blanks, "THREAT removed" gives path "C:\a.exe" and
        // threat "THREAT".
        const std::size_t gap = subjectAndThreat.rfind(kGap);
        // A gap at the very start leaves no subject, so the line falls through to the next outcome
        // and, with none left, to plain text.
        if (gap == std::string_view::npos || gap == 0) continue;
        std::string_view subject = subjectAndThreat.substr(0, gap);
        while (!subject.empty() && subject.back() == ' ')
            subject.remove_suffix(1);
        const std::string_view threat = subjectAndThreat.substr(gap + kGap.size());
        if (subject.empty() || threat.empty()) continue;
        bool system = false;
        for (std::string_view part : kSystemParts)
            system = system || subject == part;
        line["kind"] = system ? "system" : "action";
        line[system ? "system" : "path"] = std::string(subject);
        line["threat"] = std::string(threat);
        line["outcome"] = std::string(outcome);
        return true;
    }
    return false;
}

} // namespace

// The statistic form is tried first, so a line fitting both forms counts as a statistic.
nlohmann::ordered_json ParseResultLine(const std::string& text) {
    nlohmann::ordered_json line = {{"text", text}};
    if (!ParseStatistic(text, line) && !ParseAction(text, line)) line["kind"] = "text";
    return line;
}

} // namespace app
