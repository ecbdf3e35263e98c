/*
 * Checks that a rectangle of the emulated screen saved with SaveScreenshot reads back from the PNG
 * unchanged, and that capture areas reaching past the screen are cut to it or refused. Each test
 * starts from a virtual clock and a freshly reset screen and writes only into its own temporary
 * folder, which TearDown deletes before resetting the screen again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/display/screen.h"
#include "platform/display/screenshot.h"
#include "platform/gdi/win_gdi.h"
#include "platform/gdi/window_dc.h"
#include "platform/kernel/clock.h"

namespace {

using namespace win;

class ScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::UseVirtualClock();
        platform::ResetScreen();
        // The folder name joins the run's random seed with the test name, so two tests never write
        // into the same folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("scrubwell-shot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder_);
        platform::ResetScreen();
    }
    std::filesystem::path folder_;
};

TEST_F(ScreenshotTest, APngOfARectangleReadsBackPixelForPixel) {
    // A pattern no two neighbouring pixels share, drawn through a window DC.
    HDC dc = platform::gdi::CreateWindowDc({nullptr, {0, 0}, platform::Region(0, 0, 1024, 768)});
    for (int y = 0; y < 40; ++y) {
        // The pattern covers screen pixels 200..249 by 100..139: red is x * 5 (up to 245), green y
        // * 6 (up to 234), blue (x * y) % 256.
        for (int x = 0; x < 50; ++x) SetPixel(dc, 200 + x, 100 + y, RGB(x * 5, y * 6, (x * y) % 256));
    }
    platform::gdi::DestroyWindowDc(dc);
    // Right and bottom are exclusive, so the area is 60 x 47 and holds the whole pattern with a
    // margin of plain screen on every side.
    const RECT area{195, 98, 255, 145};
    const auto file = folder_ / "window.png";
    ASSERT_TRUE(platform::SaveScreenshot(file, &area).ok());
    auto read = platform::ReadPng(file);
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_EQ(read->width, 60);
    ASSERT_EQ(read->height, 47);
    const platform::Screen& screen = platform::CurrentScreen();
    for (int y = 0; y < read->height; ++y) {
        for (int x = 0; x < read->width; ++x) {
            // Every pixel in the file is compared with the screen pixel at the same offset from
            // the area's top-left corner.
            ASSERT_EQ(read->At(x, y), screen.PixelAt(area.left + x, area.top + y)) << x << "," << y;
        }
    }
    // File pixel (8, 6) is screen pixel (203, 104); At packs red into the high byte, so 15, 24, 12
    // reads as 0x0F180C.
    EXPECT_EQ(read->At(5 + 3, 2 + 4), 0x0F180Cu); // pixel (3, 4) of the pattern: 15, 24, 12
}

TEST_F(ScreenshotTest, AnAreaOffTheScreenIsCutOrRefused) {
    const RECT partly{1000, 700, 1100, 800};
    // On the 1024-wide default screen the area is cut at the right edge: 1024 - 1000 leaves 24
    // columns.
    EXPECT_EQ(platform::CaptureScreen(&partly).width, 24);
    const RECT outside{2000, 0, 2100, 10};
    // An area lying wholly to the right of the screen leaves nothing to save, so SaveScreenshot
    // fails.
    EXPECT_FALSE(platform::SaveScreenshot(folder_ / "none.png", &outside).ok());
    EXPECT_FALSE(platform::ReadPng(folder_ / "missing.png").ok());
}

} // namespace
