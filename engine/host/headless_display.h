#pragma once

#include <memory>

#include "engine/host/display.h"

namespace engine {

// No window: frames are drawn (in software, off screen) only when a screenshot asks for one,
// or, with `drawFrames`, whenever a frame's draw commands change, as a window draws them.
std::unique_ptr<Display> CreateHeadlessDisplay(bool drawFrames = false);

}  // namespace engine
