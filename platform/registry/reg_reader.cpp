// Reads a .reg file in two steps: the whole text is parsed into a list of changes first, and
// only a file that parsed completely is applied, so a refused file leaves the tree as it was.
#include "platform/registry/code_page.h"
#include "platform/registry/reg_file.h"
#include "platform/registry/reg_syntax.h"
#include "platform/registry/reg_text.h"

#include <string_view>

namespace platform {
namespace {

using namespace regfile;

// One step of an import, recorded by the parser and replayed in order by Apply. OpenKey sets the
// key that every later SetValue, DeleteValue and KeepLine acts on, until the next key line.
struct Change {
    enum class Kind { OpenKey, DeleteKey, SetValue, DeleteValue, KeepLine };
    Kind kind = Kind::OpenKey;
    // KeyLine always sets exactly one of these two: a held root here, or else a non-empty
    // otherRoot name.
    RegKey* root = nullptr;        // a root the program's calls reach, or
    std::string otherRoot;         // the name of another root (kept for the save only)
    std::vector<std::string> path; // keys below the root
    RegValue value;                // SetValue; DeleteValue uses the name only
    std::string line;              // KeepLine: the line as written
};

// Walks text_.lines and turns them into changes without touching the tree. index_ is shared by all
// methods: ReadHexBytes moves it over continuation lines, so Run's loop resumes after them. Bad
// and Note also read it for their line numbers. context_ decides whether a parsed value line is
// recorded.
class Parser {
  public:
    Parser(const RegText& text, RegistryTree& tree, std::vector<std::string>* notes)
        : text_(text), tree_(tree), notes_(notes) {}

    Result<std::vector<Change>> Run() {
        // Starts at 1 because lines[0] is the header, which DecodeRegText has already checked.
        for (index_ = 1; index_ < text_.lines.size(); ++index_) {
            const std::string_view line = TrimBlanks(text_.lines[index_]);
            if (line.empty() || line.front() == ';') continue;
            if (line.front() == '[') {
                SW_TRY(KeyLine(line));
            } else if (line.front() == '"' || line.front() == '@') {
                SW_TRY(ValueLine(line));
            } else {
                // Any other first character refuses the whole file, so nothing at all is applied.
                return Bad("expected a [key], a \"value\"=, @= or a ; comment");
            }
        }
        // Reached only when every line parsed, which is what lets a refused file leave the tree
        // unchanged.
        return std::move(changes_);
    }

  private:
    // Key records the value lines that follow. Ignored still checks their syntax but drops them
    // (after a key deletion or a refused root deletion). BeforeFirstKey makes a value line an
    // error.
    enum class Context { BeforeFirstKey, Key, Ignored };

    std::size_t LineNumber() const { return index_ + 1; }
    Error Bad(std::string_view what) const {
        return Fail("line " + std::to_string(LineNumber()) + ": " + std::string(what));
    }
    // Notes never refuse the file, and they are dropped when no list was passed.
    void Note(std::string_view what) {
        if (notes_)
            notes_->push_back("line " + std::to_string(LineNumber()) + ": " + std::string(what));
    }

    // Only these two roots are fields of the tree, so only they yield a pointer. The match ignores
    // case: "hkey_current_user" also matches.
    RegKey* HeldRoot(std::string_view name) {
        if (codepage::EqualNoCase(name, "HKEY_LOCAL_MACHINE")) return &tree_.localMachine;
        if (codepage::EqualNoCase(name, "HKEY_CURRENT_USER")) return &tree_.currentUser;
        return nullptr;
    }

    // The other root's own spelling, or empty when the name is no root key.
    static std::string_view OtherRoot(std::string_view name) {
        // The returned view points at the literal, not at name, so it outlives the line.
        // "hkey_users" is recorded as "HKEY_USERS".
        for (std::string_view root : {"HKEY_CLASSES_ROOT", "HKEY_USERS", "HKEY_CURRENT_CONFIG",
                                      "HKEY_DYN_DATA", "HKEY_PERFORMANCE_DATA"}) {
            if (codepage::EqualNoCase(name, root)) return root;
        }
        return {};
    }

    // The file's last line, when no line break follows it: data that could go on there was
    // most likely cut off with the rest of the file.
    bool OnUnendedLastLine() const {
        // Example: with 3 lines and index_ 2, this is the last line. It counts only when
        // DecodeRegText found no break after it.
        return !text_.lastLineEnded && index_ + 1 == text_.lines.size();
    }

    Result<void> KeyLine(std::string_view line) {
        // rfind takes the last ']', so "[HKEY_CURRENT_USER\a]b]" names the key "a]b" and any text
        // after the last ']' is ignored. close is at least 1 because position 0 holds the '['.
        const std::size_t close = line.rfind(']');
        if (close == std::string_view::npos) return Bad("key name without a closing ']'");
        std::string_view inner = line.substr(1, close - 1);
        const bool deletion = !inner.empty() && inner.front() == '-';
        if (deletion) inner.remove_prefix(1);

        // With no backslash, rootName is the whole inner text and rest below stays empty.
        const std::size_t slash = inner.find('\\');
        const std::string_view rootName = inner.substr(0, slash);
        Change change;
        change.kind = deletion ? Change::Kind::DeleteKey : Change::Kind::OpenKey;
        change.root = HeldRoot(rootName);
        if (!change.root) {
            change.otherRoot = OtherRoot(rootName);
            if (change.otherRoot.empty())
                return Bad("unknown root key \"" + std::string(rootName) + "\"");
        }
        // Example: "HKEY_LOCAL_MACHINE\Software\Test" gives the root "HKEY_LOCAL_MACHINE" and the
        // rest "Software\Test".
        std::string_view rest = slash == std::string_view::npos ? "" : inner.substr(slash + 1);
        while (!rest.empty()) {
            // min turns npos into rest.size(), so the last part runs to the end.
            const std::size_t end = std::min(rest.find('\\'), rest.size());
            const std::string_view part = rest.substr(0, end);
            // Skips the part and its backslash. On the last part end equals rest.size(), and min
            // stops the prefix from running past the end.
            rest.remove_prefix(std::min(end + 1, rest.size()));
            if (part.empty()) continue; // "a\\b" is a\b, as the editor reads it
            // Lengths are counted in UTF-16 units, as the registry counts them, although the text
            // is UTF-8.
            if (codepage::Utf16Length(part) > kMaxKeyNameChars)
                return Bad("key name longer than 255 characters");
            change.path.emplace_back(part);
            // Checked after each push, so kMaxKeyDepth parts pass and one more refuses the file.
            if (change.path.size() > kMaxKeyDepth) return Bad("keys nested deeper than 512 levels");
        }
        // For example "[-HKEY_CURRENT_USER]" records nothing. Because the context becomes Ignored,
        // the values under it are checked but not applied.
        if (deletion && change.path.empty()) {
            Note("a root key cannot be deleted; the line is ignored");
            context_ = Context::Ignored;
            return {};
        }
        // After a key deletion no key is open, so the values that follow must not be recorded.
        context_ = deletion ? Context::Ignored : Context::Key;
        changes_.push_back(std::move(change));
        return {};
    }

    Result<void> ValueLine(std::string_view line) {
        // pos 1 steps over the one-character '@' of the default value.
        if (context_ == Context::BeforeFirstKey) return Bad("value before the first [key]");
        Change change;
        std::size_t pos = 1;
        if (line.front() == '"') {
            // ReadQuoted starts on the opening quote and leaves pos just after the closing one.
            pos = 0;
            auto name = ReadQuoted(line, pos);
            if (!name) return Bad("value name without a closing quote");
            if (codepage::Utf16Length(*name) > kMaxValueNameChars)
                return Bad("value name longer than 16383 characters");
            change.value.name = std::move(*name);
        }
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
        // The '=' is required, and blanks are allowed on both sides of it.
        if (pos >= line.size() || line[pos] != '=') return Bad("'=' expected after the value name");
        ++pos;
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
        const std::string_view data = line.substr(pos);

        // "-" deletes the named value, and only a comment may follow it.
        if (data.starts_with('-')) {
            if (!OnlyCommentLeft(data.substr(1))) return Bad("unexpected text after '-'");
            change.kind = Change::Kind::DeleteValue;
        } else if (data.starts_with('"')) {
            std::size_t end = 0;
            auto text = ReadQuoted(data, end);
            if (!text) return Bad("string without a closing quote");
            if (!OnlyCommentLeft(data.substr(end))) return Bad("unexpected text after the string");
            change.value.type = kRegSz;
            // The text becomes UTF-16 with a terminating zero, stored low byte first. For example
            // "ab" becomes 61 00 62 00 00 00.
            std::u16string units = codepage::Utf8ToUtf16(*text);
            units.push_back(u'\0');
            std::vector<std::uint8_t> bytes;
            for (char16_t u : units) {
                bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
                bytes.push_back(static_cast<std::uint8_t>(u >> 8));
            }
            SetUnicodeData(change.value, std::move(bytes));
            change.kind = Change::Kind::SetValue;
        } else if (StartsWithNoCase(data, "dword:")) {
            std::string_view digits = data.substr(6);
            // The comment is cut off before trimming. For example "dword:0000001f ; x" leaves
            // "0000001f".
            digits = TrimBlanks(digits.substr(0, digits.find(';')));
            const auto number = ParseHex(digits, 8);
            // A short, valid number with no comment, on a last line that lacks a line break, is
            // taken as cut off. For example "dword:00001" there is 5 of 8 digits and refuses the
            // file; with a line break after it, it sets the value 1.
            if (number && digits.size() < 8 && data.find(';') == std::string_view::npos &&
                OnUnendedLastLine()) {
                return Bad("the file ends inside this dword (" + std::to_string(digits.size()) +
                           " of 8 digits, no line end): it seems cut short");
            }
            if (number) {
                change.value.type = kRegDword;
                // Little-endian: 0x12345678 is stored as 78 56 34 12.
                for (int i = 0; i < 4; ++i)
                    change.value.data.push_back(static_cast<std::uint8_t>(*number >> (8 * i)));
                change.kind = Change::Kind::SetValue;
            } else {
                // The editor would pass the line over; the registry holds no such value, but
                // the line is the machine's own and goes back into the file as written.
                Note("dword data \"" + std::string(digits) +
                     "\" is not 1 to 8 hex digits; the line is kept as written and the value "
                     "is not set, as the registry editor does not set it");
                change.kind = Change::Kind::KeepLine;
                // The whole line is kept, name included, so the writer can put it back unchanged
                // under its key.
                change.line = std::string(line);
            }
        } else if (StartsWithNoCase(data, "hex")) {
            // at starts just past the three letters "hex".
            std::size_t at = 3;
            change.value.type = kRegBinary;
            if (at < data.size() && data[at] == '(') {
                const std::size_t close = data.find(')', at);
                // The type is read as hex: "hex(7):" gives type 7 and "hex(a):" gives type 10. A
                // missing ')' refuses the line as well.
                const auto type = close == std::string_view::npos
                                      ? std::nullopt
                                      : ParseHex(data.substr(at + 1, close - at - 1), 8);
                if (!type) return Bad("hex(N): needs a type number of 1 to 8 hex digits");
                change.value.type = *type;
                at = close + 1;
            }
            if (at >= data.size() || data[at] != ':') return Bad("':' expected after hex");
            // This may advance index_ over continuation lines that belong to this value.
            auto bytes = ReadHexBytes(data.substr(at + 1));
            if (!bytes) return Error{bytes.error()};
            // In 5.00 files the bytes of a string type are UTF-16LE and go through SetUnicodeData.
            // In REGEDIT4 files, and for other types, the bytes are stored as read.
            if (text_.edition == RegFormat::Regedit5 && IsStringType(change.value.type)) {
                SetUnicodeData(change.value,
                               std::move(*bytes)); // string bytes are UTF-16LE in 5.00
            } else {
                change.value.data = std::move(*bytes);
            }
            change.kind = Change::Kind::SetValue;
        } else {
            return Bad("unknown kind of value data (expected \"string\", dword:, hex: or hex(N):)");
        }
        // Under Ignored the change is dropped only here, after its syntax was checked. A malformed
        // value under a deleted key therefore still refuses the file.
        if (context_ == Context::Key) changes_.push_back(std::move(change));
        return {};
    }

    // Comma-separated bytes of two hex digits each, continued over lines that end in a
    // backslash; a comment may follow the backslash ("01,\ ; note") and a trailing comma is
    // let pass. Data the end of the file cuts off (a continuation with no line after it, a
    // last line without a line break that ends in a comma) refuses the file.
    Result<std::vector<std::uint8_t>> ReadHexBytes(std::string_view piece) {
        // pending holds the digits of one byte and can span a line break. For example "01,0\"
        // followed by "2" yields 01 02.
        std::vector<std::uint8_t> bytes;
        std::string pending;
        const auto emit = [&]() -> Result<void> {
            // Exactly two hex digits are accepted. "1", "001" and an empty entry such as the
            // middle of ",," are refused.
            const auto value = pending.size() == 2 ? ParseHex(pending, 2) : std::nullopt;
            if (!value) return Bad("\"" + pending + "\" is not a hex byte (two hex digits)");
            bytes.push_back(static_cast<std::uint8_t>(*value));
            pending.clear();
            return {};
        };
        for (;;) {
            piece = TrimBlanks(piece.substr(0, piece.find(';')));
            const bool more = !piece.empty() && piece.back() == '\\';
            if (more) piece.remove_suffix(1);
            for (std::size_t comma; (comma = piece.find(',')) != std::string_view::npos;) {
                pending += TrimBlanks(piece.substr(0, comma));
                piece.remove_prefix(comma + 1);
                SW_TRY(emit());
            }
            // Text after the last comma waits in pending, because the next line may finish it.
            pending += TrimBlanks(piece);
            if (more && index_ + 1 >= text_.lines.size()) {
                return Bad("the file ends after a '\\' continuation: the value is cut short");
            }
            // For example "hex:01,02," as an unended last line refuses the file. Any ';' on the
            // current line lets it pass.
            if (!more && pending.empty() && !bytes.empty() && OnUnendedLastLine() &&
                text_.lines[index_].find(';') == std::string::npos) {
                return Bad("the file ends after a ',' with no line end: the value is cut short");
            }
            if (!more) break;
            // index_ moves to the continuation line, and Run's own ++index_ later steps past it.
            ++index_;
            piece = text_.lines[index_];
        }
        // A trailing comma leaves pending empty, so nothing is emitted. "hex:" alone yields no
        // bytes.
        if (!pending.empty()) SW_TRY(emit());
        return bytes;
    }

    // text_ and the tree must outlive the Parser. The tree is read only for the addresses of its
    // two held roots.
    const RegText& text_;
    RegistryTree& tree_;
    std::vector<std::string>* notes_;
    std::size_t index_ = 0;
    Context context_ = Context::BeforeFirstKey;
    std::vector<Change> changes_;
};

// Follows the first count parts of path and returns null once one is missing. count 0 returns the
// root itself.
RegKey* FindPath(RegKey& root, const std::vector<std::string>& path, std::size_t count) {
    RegKey* key = &root;
    for (std::size_t i = 0; i < count && key; ++i)
        key = key->FindSubkey(path[i]);
    return key;
}

// current starts null. It is safe because the parser records value changes only in the Key
// context, which follows an OpenKey, so current is set whenever one is applied.
void Apply(RegistryTree& tree, std::vector<Change>& changes) {
    RegKey* current = nullptr;
    for (Change& change : changes) {
        switch (change.kind) {
        case Change::Kind::OpenKey:
            // OpenKey creates any missing key along the path, including another root the first
            // time it is named.
            current = change.root ? change.root : &tree.EnsureOtherRoot(change.otherRoot);
            for (const std::string& part : change.path)
                current = &current->EnsureSubkey(part);
            break;
        case Change::Kind::DeleteKey: {
            // FindOtherRoot creates nothing. A missing root or a missing path deletes nothing and
            // raises no error.
            RegKey* root = change.root ? change.root : tree.FindOtherRoot(change.otherRoot);
            // size() - 1 cannot wrap, because the parser never records a DeleteKey with an empty
            // path.
            RegKey* parent = root ? FindPath(*root, change.path, change.path.size() - 1) : nullptr;
            if (parent) parent->RemoveSubkey(change.path.back());
            // No value change follows a deletion in the list, since the parser puts the context
            // into Ignored.
            current = nullptr;
            break;
        }
        case Change::Kind::KeepLine:
            current->KeepLine(std::move(change.line));
            break;
        case Change::Kind::SetValue:
            current->SetValue(std::move(change.value));
            break;
        case Change::Kind::DeleteValue:
            current->RemoveValue(change.value.name);
            break;
        }
    }
}

} // namespace

// Decoding and parsing can fail, and either failure returns before Apply, leaving the tree
// untouched. Apply itself cannot fail.
Result<void> ImportRegFile(RegistryTree& tree, std::span<const std::uint8_t> bytes,
                           std::vector<std::string>* notes) {
    auto text = regfile::DecodeRegText(bytes);
    if (!text) return Error{text.error()};
    // The Parser is a temporary. The decoded text it refers to lives in this function until Apply
    // is done.
    auto changes = Parser(*text, tree, notes).Run();
    if (!changes) return Error{changes.error()};
    Apply(tree, *changes);
    return {};
}

} // namespace platform
