/*
 * Copies screen pixels into a Picture after finishing held paints, and converts Pictures to and
 * from PNG files as packed 8-bit RGB through libpng's simplified API. SaveScreenshot chains
 * capture and write; it refuses an empty capture and creates the target folder first.
 */
#include "platform/display/screenshot.h"

#include <png.h>

#include <algorithm>

#include "platform/display/presenter.h"
#include "platform/display/screen.h"

namespace platform {

Picture CaptureScreen(const win::RECT* area) {
    // The picture shows every repaint asked for so far, as the next frame would.
    FinishHeldPaints(false);
    const Screen& screen = CurrentScreen();
    win::RECT r = screen.Bounds();
    if (area) {
        // The area is clipped to the screen: on a 1024 x 768 screen, area {-10, 5, 2000, 50}
        // becomes {0, 5, 1024, 50}, a 1024 x 45 picture.
        r = {std::max(area->left, 0), std::max(area->top, 0), std::min(area->right, screen.width()),
             std::min(area->bottom, screen.height())};
    }
    Picture p;
    // An area wholly outside the screen yields a 0 x 0 picture, which SaveScreenshot refuses.
    if (r.right <= r.left || r.bottom <= r.top) return p;
    p.width = r.right - r.left;
    p.height = r.bottom - r.top;
    p.pixels.reserve(static_cast<std::size_t>(p.width) * p.height);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) p.pixels.push_back(screen.PixelAt(x, y));
    }
    return p;
}

Result<void> WritePng(const std::filesystem::path& file, const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return Fail("screenshot: empty picture for " + file.string());
    std::vector<png_byte> rgb;
    rgb.reserve(picture.pixels.size() * 3);
    // Each 0x00RRGGBB word becomes three bytes R, G, B, the order PNG_FORMAT_RGB expects.
    for (std::uint32_t px : picture.pixels) {
        rgb.push_back(static_cast<png_byte>(px >> 16));
        rgb.push_back(static_cast<png_byte>(px >> 8));
        rgb.push_back(static_cast<png_byte>(px));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 lets libpng derive the stride from width and format: packed rows with no
    // padding.
    if (!png_image_write_to_file(&image, file.string().c_str(), 0, rgb.data(), 0, nullptr)) {
        const std::string why = image.message;
        png_image_free(&image);
        return Fail("screenshot: cannot write " + file.string() + ": " + why);
    }
    return {};
}

Result<Picture> ReadPng(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.string().c_str())) {
        return Fail("png: cannot read " + file.string() + ": " + image.message);
    }
    // The format is set after the header is read, so libpng converts whatever the file holds to 3
    // bytes per pixel, the layout the loop below unpacks.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        const std::string why = image.message;
        png_image_free(&image);
        return Fail("png: cannot decode " + file.string() + ": " + why);
    }
    Picture p;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.pixels.reserve(rgb.size() / 3);
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        p.pixels.push_back((std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) | rgb[i + 2]);
    }
    return p;
}

Result<void> SaveScreenshot(const std::filesystem::path& file, const win::RECT* area) {
    const Picture p = CaptureScreen(area);
    if (p.width == 0) return Fail("screenshot: the area is outside the screen");
    // A folder named for the screenshots is made when it does not exist yet.
    std::error_code ec;
    // The error code is dropped here; a folder that is still missing surfaces as WritePng's
    // failure.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return WritePng(file, p);
}

} // namespace platform
