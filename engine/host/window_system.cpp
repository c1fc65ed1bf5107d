/*
 * Asks SDL which window system backs a window, answering false for a null window or a failed
 * query.
 */
#include "engine/host/window_system.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace engine {

bool IsWaylandWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
           info.subsystem == SDL_SYSWM_WAYLAND;
}

}  // namespace engine
