#pragma once

struct SDL_Window;

namespace engine {

// Whether SDL shows the window through a Wayland compositor (where no program may grab keys
// for the whole desktop itself). Its own file: SDL's window-system header brings in Xlib's
// macros, which the engine's other headers must not meet.
bool IsWaylandWindow(SDL_Window* window);

}  // namespace engine
