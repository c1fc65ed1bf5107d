/*
 * Saves an Image as a PNG through SDL_image. It makes the folder, converts to straight 8-bit
 * pixels, wraps them in a surface and writes that, returning a message at the first step that
 * fails.
 */
#include "png_file.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace icons {

std::string SavePng(const std::string& path, const Image& image) {
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // An existing folder is not an error, and ec stays clear when the path has no parent.
    if (ec) return "cannot create folder " + parent.string() + ": " + ec.message();
    std::vector<uint8_t> rgba = ToStraightRgba8(image);
    // The surface borrows the vector's memory, so rgba must outlive it; freeing the surface leaves
    // the pixels alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return std::string("cannot wrap pixels: ") + SDL_GetError();
    const int result = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (result != 0) return "cannot write " + path + ": " + IMG_GetError();
    return {};
}

}  // namespace icons
