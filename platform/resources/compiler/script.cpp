// Parser of the resource script: one statement a line, words, numbers, "strings" and styles.
#include <cctype>
#include <fstream>

#include "platform/resources/compiler/script.h"
#include "platform/resources/compiler/style_names.h"

namespace platform::resources::compiler {

namespace {

// The words of one script line, in the order Split produces them.
struct Line {
    std::vector<std::string> words; // strings keep their quotes so "" stays apart from nothing
    int number = 0;
};

// Splits a line into words. Whitespace separates words, # outside a string ends the line, each |
// is a word of its own, and a "..." string runs to the next quote with no escapes. For example,
// WS_CHILD|WS_VISIBLE gives WS_CHILD, |, WS_VISIBLE. It fails only on a string without its closing
// quote, and words already pushed stay in out.
bool Split(const std::string& text, Line* out, std::string* why) {
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            size_t end = text.find('"', i + 1);
            if (end == std::string::npos) {
                *why = "unterminated string";
                return false;
            }
            out->words.push_back(text.substr(i, end - i + 1));
            i = end + 1;
        } else if (c == '|') {
            out->words.emplace_back("|");
            ++i;
        } else {
            size_t end = i;
            // A bare word stops at whitespace, | or a quote, so ab"c" yields ab and "c".
            while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '|' &&
                   text[end] != '"')
                ++end;
            out->words.push_back(text.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

// Split keeps both quotes, so any string word has at least two characters and Unquote just drops
// the first and last.
bool IsString(const std::string& w) { return w.size() >= 2 && w.front() == '"'; }
std::string Unquote(const std::string& w) { return w.substr(1, w.size() - 2); }

std::optional<int> Number(const std::string& w) {
    if (w.empty()) return std::nullopt;
    size_t pos = 0;
    try {
        // Base 0 reads 10 as decimal, 0x1F as hex and 010 as octal 8, and a leading sign is
        // accepted.
        int v = std::stoi(w, &pos, 0);
        // Trailing characters, as in 12px, are rejected rather than read as 12. Values outside int
        // throw and also give nullopt.
        if (pos != w.size()) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

// STYLE | STYLE | ... starting at words[at]; advances `at` past it.
std::optional<std::uint32_t> Styles(const std::vector<std::string>& words, size_t& at, std::string* why) {
    std::uint32_t v = 0;
    bool expectName = true;
    // Alternates between a style and |. After a style, any other word ends the expression with at
    // pointing to that word, so the caller decides whether it is allowed. A number is taken as a
    // raw value: WS_CHILD | 0x10 ors both.
    for (; at < words.size(); ++at) {
        const std::string& w = words[at];
        if (!expectName) {
            if (w != "|") break;
            expectName = true;
            continue;
        }
        auto n = Number(w);
        auto s = n ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*n)) : StyleValue(w);
        if (!s) {
            *why = "unknown style " + w;
            return std::nullopt;
        }
        v |= *s;
        expectName = false;
    }
    // Reached with an empty expression or one that ends in |, as in WS_CHILD |.
    if (expectName) {
        *why = "style expected";
        return std::nullopt;
    }
    return v;
}

} // namespace

std::optional<Script> ParseScript(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = path.string() + ": cannot read";
        return std::nullopt;
    }
    Script script;
    script.path = path;
    // Points to the dialog being filled, between its dialog and end lines. The pointer into
    // script.dialogs stays valid because dialogs only grows while no dialog is open.
    DialogSpec* dialog = nullptr;
    std::string text;
    // Counts every line, blank and comment lines included, so messages name the file's own line
    // numbers.
    int number = 0;
    // Returns nullopt, which converts to the empty result; messages read path:line: why.
    auto fail = [&](const std::string& why) {
        *error = path.string() + ":" + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, text)) {
        ++number;
        Line line;
        std::string why;
        if (!Split(text, &line, &why)) return fail(why);
        const auto& w = line.words;
        if (w.empty()) continue;
        const std::string& verb = w[0];
        // Images are accepted only outside a dialog; inside one, these verbs fall through to
        // unexpected.
        if (!dialog && (verb == "bitmap" || verb == "icon")) {
            if (w.size() != 3 || !IsString(w[2])) return fail(verb + " NUMBER|NAME \"file\" expected");
            ImageResource r;
            r.icon = verb == "icon";
            // Numbers are cast to 16 bits without a range check, so 65537 becomes 1.
            if (auto n = Number(w[1])) r.id = static_cast<std::uint16_t>(*n);
            else if (r.icon) return fail("icons are numbered");
            else r.name = w[1];
            // Resolved against the script's directory, not the working directory.
            r.file = path.parent_path() / Unquote(w[2]);
            r.line = number;
            script.images.push_back(r);
        } else if (!dialog && verb == "dialog") {
            if (w.size() != 6) return fail("dialog NUMBER X Y WIDTH HEIGHT expected");
            DialogSpec d;
            auto id = Number(w[1]), x = Number(w[2]), y = Number(w[3]), cx = Number(w[4]), cy = Number(w[5]);
            if (!id || !x || !y || !cx || !cy) return fail("numbers expected");
            d.id = static_cast<std::uint16_t>(*id);
            d.x = *x, d.y = *y, d.cx = *cx, d.cy = *cy;
            script.dialogs.push_back(d);
            dialog = &script.dialogs.back();
        } else if (dialog && verb == "end") {
            dialog = nullptr;
        } else if (dialog && (verb == "style" || verb == "exstyle")) {
            size_t at = 1;
            auto s = Styles(w, at, &why);
            // A style list followed by anything else fails, naming the first extra word.
            if (!s || at != w.size()) return fail(s ? "unexpected " + w[at] : why);
            (verb == "style" ? dialog->style : dialog->exStyle) = *s;
        } else if (dialog && verb == "caption") {
            if (w.size() != 2 || !IsString(w[1])) return fail("caption \"TEXT\" expected");
            dialog->caption = Unquote(w[1]);
        } else if (dialog && verb == "font") {
            // The size check comes before Number and, through short-circuiting, before w[2] is
            // read.
            auto pt = w.size() == 3 ? Number(w[1]) : std::nullopt;
            if (!pt || !IsString(w[2])) return fail("font POINTS \"FACE\" expected");
            dialog->pointSize = *pt;
            dialog->fontFace = Unquote(w[2]);
        } else if (dialog && verb == "control") {
            // The size check comes first so that w[3] and the number words are in range; the
            // styles start at word 8.
            if (w.size() < 10 || !IsString(w[3])) return fail("control ID CLASS \"TEXT\" X Y W H STYLES expected");
            ControlSpec c;
            auto id = Number(w[1]), x = Number(w[4]), y = Number(w[5]), cx = Number(w[6]), cy = Number(w[7]);
            if (!id || !x || !y || !cx || !cy) return fail("numbers expected");
            c.id = static_cast<std::uint16_t>(*id);
            c.className = w[2];
            c.text = Unquote(w[3]);
            c.x = *x, c.y = *y, c.cx = *cx, c.cy = *cy;
            size_t at = 8;
            auto s = Styles(w, at, &why);
            if (!s) return fail(why);
            c.style = *s;
            // Only the word exstyle may follow the control's styles, and its own style list must
            // end the line.
            if (at < w.size()) {
                if (w[at] != "exstyle") return fail("unexpected " + w[at]);
                ++at;
                auto ex = Styles(w, at, &why);
                if (!ex || at != w.size()) return fail(ex ? "unexpected " + w[at] : why);
                c.exStyle = *ex;
            }
            dialog->controls.push_back(c);
        } else {
            return fail("unexpected " + verb);
        }
    }
    // Reached at end of file with a dialog still open; number then holds the last line read.
    if (dialog) return fail("dialog without end");
    return script;
}

} // namespace platform::resources::compiler
