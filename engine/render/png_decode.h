#pragma once

#include <filesystem>

struct SDL_Surface;

namespace engine {

// Decodes an 8-bit RGB or RGBA, non-interlaced PNG with libpng straight into an ARGB8888
// surface, the pixels SDL_image's decode converted to ARGB8888 would hold, without its
// intermediate surface and conversion. Null for any other kind of PNG, a picture beyond the
// decode limits, or any error: the caller then decodes through SDL_image, whose errors are the
// ones reported.
SDL_Surface* DecodePngArgb(const std::filesystem::path& file);

}  // namespace engine
