#pragma once

#include <memory>
#include <string>

#include "engine/host/display.h"

namespace engine {

// An SDL window at the screen size. Returns null, with the reason in `error`, where no video
// device can be opened (no display, or SDL's dummy or offscreen video driver).
std::unique_ptr<Display> OpenWindowDisplay(const DisplayOptions& options, std::string& error);

}  // namespace engine
