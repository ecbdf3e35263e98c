/*
 * Converts registry text between Windows-1252 bytes, UTF-8 and UTF-16, and compares names without
 * case. FromAnsi and ToAnsi map single bytes through one table for 0x80..0x9F, every other byte
 * standing for itself. AppendUtf8 and NextUtf8 handle one code point, and every conversion below
 * is a loop over them. Bad input never stops a conversion: it becomes U+FFFD or the default
 * character and the loop goes on.
 */
#include "platform/registry/code_page.h"

#include <array>

namespace platform::codepage {
namespace {

// 0x80..0x9F of Windows-1252; the undefined bytes keep their own number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

} // namespace

char32_t FromAnsi(std::uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

// Linear search of the table: 0x20AC is found at index 0 and gives byte 0x80, while a character
// such as U+0100, in neither the identity ranges nor the table, gives nothing.
std::optional<std::uint8_t> ToAnsi(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<std::uint8_t>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c) return static_cast<std::uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t c) {
    // Values past the Unicode range are written as U+FFFD, and surrogates are encoded like any
    // three-byte character. For example, U+00E9 gives 0xC3 and 0xA9.
    if (c > 0x10FFFF) c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// `pos` must be below text.size(). It moves past the decoded character, or by exactly one byte on
// bad input, so every caller's loop makes progress.
char32_t NextUtf8(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    std::size_t length = 0;
    char32_t c = 0;
    unsigned char min1 = 0x80, max1 = 0xBF; // allowed range of the second byte
    // Lead bytes 0xC0, 0xC1 and 0xF5 and up, and stray continuation bytes, all give U+FFFD: C0 and
    // C1 could only start overlong forms.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
        if (b0 == 0xE0) min1 = 0xA0; // no overlong forms; ED A0..BF (surrogates) is allowed
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
        // F0 90 starts the first four-byte character above U+FFFF and F4 8F the last one up to
        // U+10FFFF, so neither overlong nor out-of-range characters decode.
        if (b0 == 0xF0) min1 = 0x90;
        if (b0 == 0xF4) max1 = 0x8F;
    } else {
        ++pos;
        return kReplacement;
    }
    // The length check comes before any byte past the lead is read.
    if (pos + length > text.size() || byte(pos + 1) < min1 || byte(pos + 1) > max1) {
        ++pos;
        return kReplacement;
    }
    // Only the bytes after the second still need this check, since the second's allowed range
    // already lies among the continuation bytes.
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(byte(pos + i))) {
            ++pos;
            return kReplacement;
        }
        c = (c << 6) | (byte(pos + i) & 0x3F);
    }
    pos += length;
    return c;
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < utf8.size();)
        units += NextUtf8(utf8, pos) >= 0x10000 ? 2 : 1;
    return units;
}

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (char ch : ansi)
        AppendUtf8(out, FromAnsi(static_cast<std::uint8_t>(ch)));
    return out;
}

std::string Utf8ToAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto b = ToAnsi(NextUtf8(utf8, pos));
        // A lone surrogate decoded from its three-byte form is not in the code page either, so it
        // too becomes '?'.
        out.push_back(b ? static_cast<char>(*b) : kDefaultChar);
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = NextUtf8(utf8, pos);
        if (c >= 0x10000) {
            // Example: U+1F600 less 0x10000 is 0xF600, which gives the high unit 0xD800 + 0x3D =
            // 0xD83D and the low unit 0xDC00 + 0x200 = 0xDE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, u); // a lone surrogate keeps its three-byte form
        }
    }
    return out;
}

std::vector<std::uint8_t> Utf16BytesToAnsi(std::span<const std::uint8_t> utf16) {
    std::vector<std::uint8_t> out;
    out.reserve(utf16.size() / 2);
    const std::size_t units = utf16.size() / 2;
    const auto unit = [&](std::size_t i) {
        return static_cast<char16_t>(utf16[2 * i] | (utf16[2 * i + 1] << 8));
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 &&
            unit(i + 1) <= 0xDFFF) {
            ++i; // one character outside the plane: one default character
            out.push_back(kDefaultChar);
            continue;
        }
        const auto b = ToAnsi(u);
        out.push_back(b ? *b : static_cast<std::uint8_t>(kDefaultChar));
    }
    return out;
}

std::vector<std::uint8_t> AnsiToUtf16Bytes(std::span<const std::uint8_t> ansi) {
    std::vector<std::uint8_t> out;
    out.reserve(ansi.size() * 2);
    for (std::uint8_t b : ansi) {
        const char32_t c = FromAnsi(b);
        out.push_back(static_cast<std::uint8_t>(c & 0xFF));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return out;
}

char32_t UpperCase(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 0x20 : c;
    // Latin-1 small letters sit 0x20 above their capitals. 0xF7 is the division sign and has no
    // capital, and the capital of 0xFF lies in Latin Extended-A.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A: pairs of capital and small letter, starting on an even number
        // except in the two runs 0x139..0x148 and 0x179..0x17E, which start on an odd one.
        const bool oddRun = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        const bool pairRun =
            oddRun || (c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
        // For example, 0x101 is odd outside the odd runs and gives 0x100, and 0x13A is even inside
        // an odd run and gives 0x139. 0x130, 0x131, 0x138, 0x149, 0x178 and 0x17F stay unchanged.
        if (pairRun && ((c % 2 == 0) == oddRun)) return c - 1;
        return c;
    }
    // Final sigma 0x3C2 has no capital 0x20 below it, so it maps to capital sigma 0x3A3.
    if (c >= 0x3B1 && c <= 0x3CB) return c == 0x3C2 ? 0x3A3 : c - 0x20; // Greek
    if (c == 0x3AC) return 0x386;
    // The accented Greek letters lie at uneven distances from their capitals: 0x3AD..0x3AF go to
    // 0x388..0x38A, and 0x3CD and 0x3CE go to 0x38E and 0x38F.
    if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20; // Cyrillic
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20; // full-width Latin
    return c;
}

int CompareNoCase(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        char32_t ca, cb;
        // Two ASCII bytes are compared without decoding. Otherwise each side decodes one whole
        // character, so multi-byte characters compare as characters, not bytes.
        if (static_cast<unsigned char>(a[i]) < 0x80 && static_cast<unsigned char>(b[j]) < 0x80) {
            ca = UpperCase(static_cast<unsigned char>(a[i++]));
            cb = UpperCase(static_cast<unsigned char>(b[j++]));
        } else {
            ca = UpperCase(NextUtf8(a, i));
            cb = UpperCase(NextUtf8(b, j));
        }
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

} // namespace platform::codepage
