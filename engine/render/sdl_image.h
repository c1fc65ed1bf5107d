#pragma once

struct SDL_Surface;

// SDL_image, opened the first time a picture needs it rather than at start-up. The app decodes
// its own pictures (png_decode.h); SDL_image is left for screenshots and for pictures that
// decoder does not take, and it brings the JPEG, TIFF and WebP libraries with it: loading them
// at start-up cost about a millisecond and 0.6 MiB that the first screen never used.
namespace engine::sdl_image {

// IMG_Load: a new surface, or null with SDL's error set, also when SDL_image cannot be opened.
SDL_Surface* Load(const char* file);

// IMG_SavePNG: 0, or -1 with SDL's error set, also when SDL_image cannot be opened.
int SavePng(SDL_Surface* surface, const char* file);

}  // namespace engine::sdl_image
