// Writes the tree as the registry editor exports it: the header, a blank line, then every key
// as "[full path]" followed by its values and a blank line; lines end in CR LF. Strings that
// a quoted text can carry are written quoted; everything else as hex bytes, wrapped with a
// backslash so that no line grows much past 80 characters.
#include "platform/registry/code_page.h"
#include "platform/registry/reg_file.h"
#include "platform/registry/reg_text.h"

#include <cstdio>

namespace platform {
namespace {

constexpr std::size_t kWrapColumn = 78;

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// A string the quoted form can carry: one terminating zero at the very end and no line
// break inside (a line break would end the line; the editor itself falls back to hex(1)).
std::optional<std::string> QuotableUnicode(const std::vector<std::uint8_t>& utf16) {
    if (utf16.size() < 2 || utf16.size() % 2 != 0) return std::nullopt;
    std::u16string units;
    for (std::size_t i = 0; i < utf16.size(); i += 2) {
        units.push_back(static_cast<char16_t>(utf16[i] | (utf16[i + 1] << 8)));
    }
    if (units.back() != 0) return std::nullopt;
    units.pop_back();
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u == 0 || u == '\r' || u == '\n') return std::nullopt;
        const bool high = u >= 0xD800 && u <= 0xDBFF, low = u >= 0xDC00 && u <= 0xDFFF;
        if (low) return std::nullopt; // a lone low surrogate
        if (high) {
            if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) {
                return std::nullopt;
            }
            ++i;
        }
    }
    return codepage::Utf16ToUtf8(units);
}

std::optional<std::string> QuotableAnsi(const std::vector<std::uint8_t>& data) {
    if (data.empty() || data.back() != 0) return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size() - 1);
    if (text.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos) {
        return std::nullopt;
    }
    return codepage::AnsiToUtf8(text);
}

void AppendHex(std::string& out, std::string prefix, const std::vector<std::uint8_t>& bytes) {
    std::size_t column = codepage::Utf16Length(prefix);
    out += prefix;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char piece[4];
        std::snprintf(piece, sizeof piece, "%02x%s", bytes[i], i + 1 < bytes.size() ? "," : "");
        const std::size_t width = i + 1 < bytes.size() ? 3 : 2;
        if (column + width > kWrapColumn && column > 2) {
            out += "\\\r\n  ";
            column = 2;
        }
        out += piece;
        column += width;
    }
    out += "\r\n";
}

void AppendValue(std::string& out, const RegValue& value, RegFormat format) {
    const std::string name = value.name.empty() ? "@" : Quoted(value.name);
    std::vector<std::uint8_t> bytes = value.data;
    if (IsStringType(value.type) && format == RegFormat::Regedit5) bytes = UnicodeData(value);

    if (value.type == kRegSz) {
        const auto text =
            format == RegFormat::Regedit5 ? QuotableUnicode(bytes) : QuotableAnsi(bytes);
        if (text) {
            out += name + "=" + Quoted(*text) + "\r\n";
            return;
        }
    }
    if (value.type == kRegDword && bytes.size() == 4) {
        char digits[16];
        const unsigned number =
            bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (unsigned(bytes[3]) << 24);
        std::snprintf(digits, sizeof digits, "%08x", number);
        out += name + "=dword:" + digits + "\r\n";
        return;
    }
    if (value.type == kRegBinary) {
        AppendHex(out, name + "=hex:", bytes);
        return;
    }
    char kind[24];
    std::snprintf(kind, sizeof kind, "=hex(%x):", static_cast<unsigned>(value.type));
    AppendHex(out, name + kind, bytes);
}

void AppendKey(std::string& out, const RegKey& key, const std::string& path, RegFormat format) {
    out += "[" + path + "]\r\n";
    for (const RegValue& value : key.values())
        AppendValue(out, value, format);
    for (const std::string& line : key.keptLines())
        out += line + "\r\n";
    out += "\r\n";
    for (const auto& sub : key.subkeys())
        AppendKey(out, *sub, path + "\\" + sub->name(), format);
}

} // namespace

std::string ExportRegFile(const RegistryTree& tree, RegFormat format) {
    std::string text(format == RegFormat::Regedit5 ? regfile::kHeader5 : regfile::kHeader4);
    text += "\r\n\r\n";
    AppendKey(text, tree.localMachine, "HKEY_LOCAL_MACHINE", format);
    AppendKey(text, tree.currentUser, "HKEY_CURRENT_USER", format);
    for (const auto& root : tree.otherRoots)
        AppendKey(text, *root, root->name(), format);
    return regfile::EncodeRegText(text, format);
}

} // namespace platform
