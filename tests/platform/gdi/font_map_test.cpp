#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/font_map.h"

namespace platform::gdi {
namespace {

// The stand-ins' files are found without asking fontconfig; the answer must be the one
// fontconfig gives for the same family, weight and slant.
TEST(FontMapTest, StandInsGetTheFileFontconfigWouldChoose) {
    const char* faces[] = {"MS Sans Serif", "System", "Arial", "Times New Roman", "Courier New", ""};
    for (const char* face : faces) {
        for (const bool bold : {false, true}) {
            for (const bool italic : {false, true}) {
                SCOPED_TRACE(std::string(face) + (bold ? " bold" : "") + (italic ? " italic" : ""));
                const FaceChoice choice = ChooseFace(face, bold, italic);
                std::string file;
                int index = -1;
                ASSERT_TRUE(FindFontconfigFile(choice.family, bold, italic, file, index));
                EXPECT_EQ(choice.file, file);
                EXPECT_EQ(choice.index, index);
            }
        }
    }
}

TEST(FontMapTest, OtherFacesAreLeftToFontconfig) {
    const FaceChoice choice = ChooseFace("Tahoma", true, false);
    std::string file;
    int index = -1;
    ASSERT_TRUE(FindFontconfigFile("Tahoma", true, false, file, index));
    EXPECT_EQ(choice.family, "Tahoma");
    EXPECT_EQ(choice.file, file);
}

} // namespace
} // namespace platform::gdi
