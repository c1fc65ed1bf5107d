#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Runtime;

// Clicks that ask for the quick action of what is under them instead of a tap: a middle click
// or a Shift+click in the window, or the driver's `quick-tap`. They bypass the pointer (nothing
// is tapped); the app takes them once a frame, in screen pixels, origin top left.
class QuickClicks {
  public:
    explicit QuickClicks(Runtime&) {}
    static QuickClicks& Of(Runtime& runtime);

    void Queue(Vector2 at) { queued_.push_back(at); }
    std::vector<Vector2> Take();

  private:
    std::vector<Vector2> queued_;
};

}  // namespace engine
