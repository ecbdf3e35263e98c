// PNG pictures of the machine's screen: all of it, or one rectangle (a window's). Used by the
// automation, the gallery of dialogs and the tests, which read them back to compare pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/support/result.h"
#include "platform/win_types.h"

namespace platform {

// An RGB picture, top row first, each pixel 0x00RRGGBB.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The screen's pixels inside `area` (screen coordinates, cut to the screen); the whole screen
// when `area` is null.
Picture CaptureScreen(const win::RECT* area = nullptr);

Result<void> WritePng(const std::filesystem::path& file, const Picture& picture);
Result<Picture> ReadPng(const std::filesystem::path& file);

// CaptureScreen + WritePng. An area outside the screen is refused.
Result<void> SaveScreenshot(const std::filesystem::path& file, const win::RECT* area = nullptr);

} // namespace platform
