// The presenter of tests, CI and machines without a display: the screen is the framebuffer
// and nothing else; screenshots read it directly.
#include "platform/display/presenter.h"
#include "platform/kernel/clock.h"

namespace platform {

namespace {
class OffscreenPresenter final : public Presenter {
  public:
    const char* Name() const override { return "offscreen"; }
    void Present(const Screen&, const Region&) override {}
    void WaitForInput(std::uint32_t maxWaitMs, std::vector<InputEvent>&) override {
        // No person will ever type here: the whole wait passes (instantly on a virtual clock).
        if (maxWaitMs > 0) CurrentClock().IdleMs(maxWaitMs);
    }
};
} // namespace

std::unique_ptr<Presenter> MakeOffscreenPresenter() {
    return std::make_unique<OffscreenPresenter>();
}

} // namespace platform
