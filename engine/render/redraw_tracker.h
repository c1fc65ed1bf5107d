#pragma once

#include <optional>

#include "engine/render/damage.h"
#include "engine/render/draw_list.h"

namespace engine {

// Decides whether a window must draw: only when the frame's draw commands differ from the
// ones on screen (any property change, tween step or layout change shows up in them), or when
// the window asked for a redraw (exposed, resized). It also tells which part changed, so a
// target that keeps its pixels redraws only that.
class RedrawTracker {
  public:
    // True when `next` must be drawn; it then becomes what is on screen.
    bool NeedsDraw(DrawList& next) {
        if (!forced_ && next == shown_) return false;
        changed_ = forced_ ? std::nullopt : ChangedRegion(shown_, next);
        shown_ = std::move(next);
        forced_ = false;
        return true;
    }
    void ForceRedraw() { forced_ = true; }
    const DrawList& shown() const { return shown_; }
    // Where the frame NeedsDraw accepted differs from the one before it, for a target that
    // keeps its pixels between frames; null when all of it must be drawn.
    const ClipRect* changedRegion() const { return changed_ ? &*changed_ : nullptr; }

  private:
    DrawList shown_;
    bool forced_ = true;
    std::optional<ClipRect> changed_;
};

}  // namespace engine
