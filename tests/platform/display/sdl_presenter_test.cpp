#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/display/presenter.h"
#include "platform/display/screen.h"
#include "platform/display/sdl_library.h"
#include "platform/gdi/win_gdi.h"
#include "platform/gdi/window_dc.h"
#include "platform/kernel/clock.h"

namespace {

// SDL2 and Xlib are loaded when the first window is wanted, with every call the presenter makes.
TEST(SdlLibraryTest, LoadsEveryCallThePresenterMakes) {
    const platform::SdlLibrary* sdl = platform::LoadSdlLibrary();
    ASSERT_NE(sdl, nullptr);
    EXPECT_EQ(platform::LoadSdlLibrary(), sdl); // once
#define SW_EXPECT_LOADED(name) EXPECT_NE(sdl->name, nullptr) << #name;
    SW_SDL_CALLS(SW_EXPECT_LOADED)
    SW_SDL_SYSWM_CALLS(SW_EXPECT_LOADED)
    SW_X11_CALLS(SW_EXPECT_LOADED)
#undef SW_EXPECT_LOADED
}

// SDL's dummy video driver runs the desktop presenter without a display: the window, the
// texture upload and the frame all happen, only nobody sees them.
TEST(SdlPresenterTest, ShowsFramesAndPollsWithoutADisplay) {
    platform::UseVirtualClock();
    platform::ResetScreen();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto sdl = platform::MakeSdlPresenter();
    if (!sdl) GTEST_SKIP() << "SDL cannot open even its dummy video driver here";
    EXPECT_STREQ(sdl->Name(), "desktop");
    platform::SetPresenter(std::move(sdl));

    win::HDC dc = platform::gdi::CreateWindowDc({nullptr, {0, 0}, platform::Region(0, 0, 1024, 768)});
    const win::RECT r{10, 10, 60, 40};
    win::FillRect(dc, &r, static_cast<win::HBRUSH>(win::GetStockObject(win::BLACK_BRUSH)));
    platform::gdi::DestroyWindowDc(dc);
    const auto before = platform::PresentedFrames();
    EXPECT_TRUE(platform::PresentAndPoll(0).empty()); // nobody types on a dummy display
    EXPECT_EQ(platform::PresentedFrames(), before + 1);
    EXPECT_FALSE(platform::CurrentScreen().HasDirty());

    platform::SetPresenter(platform::MakeOffscreenPresenter());
    unsetenv("SDL_VIDEODRIVER");
}

} // namespace
