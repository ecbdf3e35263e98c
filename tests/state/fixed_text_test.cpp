// FixedText never writes past its array, whatever is copied or formatted into it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "state/fixed_text.h"

namespace {

// A text with guard bytes on both sides, to see any write outside it.
template <std::size_t N> struct Guarded {
    // Checks that FixedText<N> takes exactly N bytes and keeps at most N-1 characters plus its
    // terminator. It also checks that a cut text is reported by returning false, that Format can
    // read from the text's own buffer, and that Clear zeroes every byte. Guarded puts 16 bytes of
    // 0xEE on each side of a text, so any write outside it changes a guard.
    unsigned char before[16];
    FixedText<N> text;
    unsigned char after[16];
    Guarded() {
        std::memset(before, 0xEE, sizeof before);
        std::memset(after, 0xEE, sizeof after);
    }
    bool GuardsIntact() const {
        for (std::size_t i = 0; i < 16; ++i) {
            if (before[i] != 0xEE || after[i] != 0xEE) return false;
        }
        return true;
    }
};

// The text is its array alone, with no length or padding beside it.
static_assert(sizeof(FixedText<500>) == 500);
static_assert(sizeof(FixedText<261>) == 261);

TEST(FixedText, CutsLongTextsAndKeepsTheTerminatorInside) {
    const std::string longText(1000, 'x');
    Guarded<8> g;
    // Eight bytes hold seven characters and the terminator.
    EXPECT_FALSE(g.text.Set(longText));
    EXPECT_EQ(g.text.view(), "xxxxxxx");
    EXPECT_TRUE(g.GuardsIntact());

    EXPECT_FALSE(g.text.Format("%s and %d", longText.c_str(), 12345));
    EXPECT_EQ(g.text.size(), 7u);
    EXPECT_TRUE(g.GuardsIntact());

    EXPECT_TRUE(g.text.Set("ab"));
    EXPECT_FALSE(g.text.Append(longText));
    // "ab" plus five of the appended characters fill the seven places.
    EXPECT_EQ(g.text.view(), "abxxxxx");
    EXPECT_TRUE(g.GuardsIntact());
}

TEST(FixedText, FormatsExactlyToTheLastByte) {
    Guarded<6> g;
    EXPECT_TRUE(g.text.Format("%s%d", "ab", 123)); // 5 characters and the terminator
    EXPECT_EQ(g.text.view(), "ab123");
    // "ab1234" needs seven bytes, so it is cut to its first five characters, which are again
    // "ab123".
    EXPECT_FALSE(g.text.Format("%s%d", "ab", 1234));
    EXPECT_EQ(g.text.view(), "ab123");
    EXPECT_TRUE(g.GuardsIntact());
}

TEST(FixedText, FormatsFromItsOwnText) {
    FixedText<16> text;
    text.Set("path");
    // Both arguments point into the buffer being written, and the result still comes out whole.
    EXPECT_TRUE(text.Format("[%s] %s", text.c_str(), text.c_str()));
    EXPECT_EQ(text.view(), "[path] path");
    text.Set(text.view().substr(1));
    EXPECT_EQ(text.view(), "path] path");
}

TEST(FixedText, ClearZeroesEveryByte) {
    FixedText<32> text;
    text.Set("0123456789012345678901234567890");
    text.Set("ab"); // the old characters stay behind the terminator
    EXPECT_EQ(text.data()[5], '5');
    text.Clear();
    for (std::size_t i = 0; i < text.capacity(); ++i) EXPECT_EQ(text.data()[i], 0) << i;
    EXPECT_TRUE(text.empty());
}

} // namespace
