#include "engine/render/sdl_image.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <dlfcn.h>

#include <string>

namespace engine::sdl_image {

namespace {

// The library's name for SDL_image 2, the one the header above describes.
constexpr const char* kLibrary = "libSDL2_image-2.0.so.0";

struct Library {
    decltype(&IMG_Load) load = nullptr;
    decltype(&IMG_SavePNG) savePng = nullptr;
    std::string error;  // why it could not be opened; empty once it is
};

// Opened once, on first use, and kept: the functions it hands out stay valid for the program's life.
const Library& Opened() {
    static const Library library = [] {
        Library opened;
        void* handle = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            opened.error = ::dlerror();
            return opened;
        }
        opened.load = reinterpret_cast<decltype(&IMG_Load)>(::dlsym(handle, "IMG_Load"));
        opened.savePng = reinterpret_cast<decltype(&IMG_SavePNG)>(::dlsym(handle, "IMG_SavePNG"));
        if (!opened.load || !opened.savePng) opened.error = "it lacks IMG_Load or IMG_SavePNG";
        return opened;
    }();
    return library;
}

bool Usable() {
    const Library& library = Opened();
    if (library.error.empty()) return true;
    SDL_SetError("SDL_image (%s) cannot be used: %s", kLibrary, library.error.c_str());
    return false;
}

}  // namespace

SDL_Surface* Load(const char* file) {
    return Usable() ? Opened().load(file) : nullptr;
}

int SavePng(SDL_Surface* surface, const char* file) {
    return Usable() ? Opened().savePng(surface, file) : -1;
}

}  // namespace engine::sdl_image
