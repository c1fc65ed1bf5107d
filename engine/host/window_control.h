#pragma once

#include <functional>
#include <utility>

namespace engine {

class Runtime;

// What the app may ask of its window. The host that owns the window fills it in; a headless
// run has no window, and asking then does nothing.
class WindowControl {
  public:
    explicit WindowControl(Runtime&) {}

    void SetRaise(std::function<void()> raise) { raise_ = std::move(raise); }
    // Shows the window, restores it when minimised and brings it to the front.
    void Raise() const {
        if (raise_) raise_();
    }

  private:
    std::function<void()> raise_;
};

}  // namespace engine
