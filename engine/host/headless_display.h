#pragma once

#include <memory>

#include "engine/host/display.h"

namespace engine {

// No window: frames are drawn (in software, off screen) only when a screenshot asks for one.
std::unique_ptr<Display> CreateHeadlessDisplay();

}  // namespace engine
