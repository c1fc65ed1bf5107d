/*
 * Stands in for a window by drawing the UI's draw list into an off-screen target. Present draws
 * only when drawFrames is set and the tracker finds a change, while Screenshot draws the whole
 * list whatever the setting. Both share one target, made at the first draw, so a run that needs no
 * picture never creates it.
 */
#include "engine/host/headless_display.h"

#include "engine/core/runtime.h"
#include "engine/render/offscreen.h"
#include "engine/render/redraw_tracker.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
class HeadlessDisplay final : public Display {
  public:
    explicit HeadlessDisplay(bool drawFrames) : drawFrames_(drawFrames) {}

    bool PumpEvents(Runtime&) override { return true; }
    bool WaitForInput(Runtime&, double) override { return false; }
    bool WaitForEvent(double) override { return false; }
    const DrawList* Present(Runtime& runtime) override {
        if (!drawFrames_) return nullptr;
        DrawList list;
        UiSystem::Of(runtime).BuildDrawList(list);
        if (!redraw_.NeedsDraw(list)) return nullptr;
        Draw(redraw_.shown(), redraw_.changedRegion());
        // Points into the tracker, because the local list ends with this call.
        return &redraw_.shown();
    }
    void Screenshot(Runtime& runtime, const std::filesystem::path& png) override {
        DrawList list;
        UiSystem::Of(runtime).BuildDrawList(list);
        Draw(list);
        target_->SavePng(png);
        redraw_.ForceRedraw();  // the target now holds this list, not the one last presented
    }
    bool windowed() const override { return false; }
    void SetPixelCache(const PixelCache* cache) override {
        pixelCache_ = cache;
        // Before the first draw there is no target yet; the stored pointer is handed over when
        // Draw makes one.
        if (target_) target_->SetPixelCache(cache);
    }

  private:
    void Draw(const DrawList& list, const ClipRect* region = nullptr) {
        // The first list's width and height fix the target's size for the display's life.
        if (!target_) {
            target_ = std::make_unique<OffscreenTarget>(list.width, list.height);
            // Its textures hold the pixels it draws, screenshots included.
            target_->SetReleaseSpritePixels(true);
            target_->SetPixelCache(pixelCache_);
        }
        target_->Draw(list, region);
    }

    bool drawFrames_;
    RedrawTracker redraw_;
    std::unique_ptr<OffscreenTarget> target_;
    const PixelCache* pixelCache_ = nullptr;
};
}  // namespace

std::unique_ptr<Display> CreateHeadlessDisplay(bool drawFrames) {
    return std::make_unique<HeadlessDisplay>(drawFrames);
}

}  // namespace engine
