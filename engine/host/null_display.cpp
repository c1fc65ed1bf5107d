#include <stdexcept>

#include "engine/host/display.h"

namespace engine {

namespace {
// Until the renderer is in, every run is headless and nothing is drawn.
class NullDisplay final : public Display {
  public:
    bool PumpEvents(Runtime&) override { return true; }
    void Present(Runtime&) override {}
    void Screenshot(Runtime&, const std::filesystem::path&) override {
        throw std::runtime_error("screenshots need the renderer, which this build does not have yet");
    }
    bool windowed() const override { return false; }
};
}  // namespace

std::unique_ptr<Display> CreateDisplay(const DisplayOptions&) {
    return std::make_unique<NullDisplay>();
}

}  // namespace engine
