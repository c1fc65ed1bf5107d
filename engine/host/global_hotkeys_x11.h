#pragma once

#include <memory>
#include <string>

#include "engine/host/hotkey_input.h"

struct SDL_Window;

namespace engine {

// Global hotkeys for the window's X11 display: a connection of its own to the same server,
// grabbing chords on the root window. Null with `whyNot` set to the reason (e.g. "Wayland lets
// no program grab keys for the whole desktop") where the window is not on X11; the app then
// hears its hotkeys only while its window has focus.
std::unique_ptr<GlobalHotkeys> OpenX11GlobalHotkeys(SDL_Window* window, std::string& whyNot);

}  // namespace engine
