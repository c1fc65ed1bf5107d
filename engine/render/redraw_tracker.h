#pragma once

#include "engine/render/draw_list.h"

namespace engine {

// Decides whether a window must draw: only when the frame's draw commands differ from the
// ones on screen (any property change, tween step or layout change shows up in them), or when
// the window asked for a redraw (exposed, resized).
class RedrawTracker {
  public:
    // True when `next` must be drawn; it then becomes what is on screen.
    bool NeedsDraw(DrawList& next) {
        if (!forced_ && next == shown_) return false;
        shown_ = std::move(next);
        forced_ = false;
        return true;
    }
    void ForceRedraw() { forced_ = true; }
    const DrawList& shown() const { return shown_; }

  private:
    DrawList shown_;
    bool forced_ = true;
};

}  // namespace engine
