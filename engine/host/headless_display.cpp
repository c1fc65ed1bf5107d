#include "engine/host/headless_display.h"

#include "engine/core/runtime.h"
#include "engine/render/offscreen.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
class HeadlessDisplay final : public Display {
  public:
    bool PumpEvents(Runtime&) override { return true; }
    void Present(Runtime&) override {}
    void Screenshot(Runtime& runtime, const std::filesystem::path& png) override {
        DrawList list;
        UiSystem::Of(runtime).BuildDrawList(list);
        if (!target_) target_ = std::make_unique<OffscreenTarget>(list.width, list.height);
        target_->Draw(list);
        target_->SavePng(png);
    }
    bool windowed() const override { return false; }

  private:
    std::unique_ptr<OffscreenTarget> target_;
};
}  // namespace

std::unique_ptr<Display> CreateHeadlessDisplay() {
    return std::make_unique<HeadlessDisplay>();
}

}  // namespace engine
