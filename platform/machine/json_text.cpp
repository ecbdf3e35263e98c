#include "platform/machine/json_text.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

// A first pass over the text for what the JSON reader lets through or gives up on without
// saying where: a key named twice in one object (the reader keeps the last one) and a
// number too large for a double ("1e400"). Either fault names the field it is in. Syntax
// errors are left to the reader, whose message says the line and column.
class ShapeCheck final : public nlohmann::json_sax<Json> {
  public:
    explicit ShapeCheck(std::string file) : file_(std::move(file)) {}
    std::optional<Error> fault;

    bool null() override { return Scalar(); }
    bool boolean(bool) override { return Scalar(); }
    bool number_integer(number_integer_t) override { return Scalar(); }
    bool number_unsigned(number_unsigned_t) override { return Scalar(); }
    bool number_float(number_float_t, const string_t&) override { return Scalar(); }
    bool string(string_t&) override { return Scalar(); }
    bool binary(binary_t&) override { return Scalar(); }
    bool start_object(std::size_t) override { return Open(true); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        Frame& frame = frames_.back();
        frame.key = name;
        if (!frame.keys.insert(name).second) {
            fault = Fail(file_ + ": " + Path() + ": named twice (a key may appear once in an object)");
            return false;
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        if (e.id == 406) fault = Fail(file_ + ": " + Path() + ": the number is too large");
        return false;
    }

  private:
    struct Frame {
        bool object = false;
        std::set<std::string> keys;
        std::string key;     // object: the key of the value being read
        std::size_t next = 0; // list: the index of the next value
    };

    // The field being read: "processes[2].image", "screen.width".
    std::string Path() const {
        std::string path;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            if (f.object) {
                path += (path.empty() ? "" : ".") + f.key;
            } else {
                // Below the innermost list, the value being read is the last one begun; in
                // it, a value whose own text is at fault has not begun yet.
                path += "[" + std::to_string(i + 1 < frames_.size() ? f.next - 1 : f.next) + "]";
            }
        }
        return path.empty() ? "(the whole text)" : path;
    }
    bool Scalar() {
        if (!frames_.empty() && !frames_.back().object) ++frames_.back().next;
        return true;
    }
    bool Open(bool object) {
        Scalar();
        frames_.push_back(Frame{object, {}, {}, 0});
        return true;
    }
    bool Close() {
        frames_.pop_back();
        return true;
    }

    std::string file_;
    std::vector<Frame> frames_;
};

// "line 3, column 7: ..." from the parser's message, which counts the same way.
std::string SyntaxMessage(const nlohmann::json::parse_error& e, std::string_view text, const std::string& file) {
    std::size_t line = 1, column = 1;
    const std::size_t end = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    std::string what = e.what();
    const std::size_t cut = what.find("syntax error");
    if (cut != std::string::npos) what = what.substr(cut);
    return file + ": line " + std::to_string(line) + ", column " +
           std::to_string(column) + ": " + what;
}

} // namespace

Result<nlohmann::ordered_json> ParseJsonText(std::string_view text, const std::string& file) {
    ShapeCheck check(file);
    if (!Json::sax_parse(text.begin(), text.end(), &check) && check.fault) return *check.fault;
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        return Fail(SyntaxMessage(e, text, file));
    } catch (const nlohmann::json::exception& e) {
        return Fail(file + ": " + e.what());
    }
}

} // namespace platform
