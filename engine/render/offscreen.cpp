/*
 * Draws frames into a surface in memory through a chain of three objects: the surface, SDL's
 * software renderer over it, and the engine's Renderer on top. Resize builds the chain and
 * replaces it when the size changes; Draw calls it first, so the surface follows the list.
 * Settings are kept in members as well, to outlive a rebuild.
 */
#include "engine/render/offscreen.h"

#include <SDL2/SDL.h>

#include <stdexcept>
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/sdl_image.h"

namespace engine {

OffscreenTarget::OffscreenTarget(int width, int height) {
    Resize(width, height);
}

// Taken down in reverse order of building, since each object uses the one below it.
OffscreenTarget::~OffscreenTarget() {
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenTarget::Resize(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::runtime_error("cannot draw a frame of " + std::to_string(width) + "x" +
                                 std::to_string(height) + " pixels");
    // An unchanged size keeps the pixels, which a Draw limited to a region builds on.
    if (surface_ && surface_->w == width && surface_->h == height) return;
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
    // Cleared because the allocation below may throw, and the destructor would then destroy the
    // old renderer a second time.
    sdlRenderer_ = nullptr;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(std::string("cannot allocate the frame: ") + SDL_GetError());
    sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdlRenderer_)
        throw std::runtime_error(std::string("cannot start the software renderer: ") + SDL_GetError());
    renderer_ = std::make_unique<Renderer>(sdlRenderer_);
    // A new Renderer knows none of the earlier settings, so they are handed over again.
    renderer_->SetReleaseSpritePixels(releaseSpritePixels_);
    renderer_->SetSoftwareSurface(surface_);
    renderer_->SetPixelCache(pixelCache_);
}

std::size_t OffscreenTarget::stillLayerCommands() const {
    return renderer_ ? renderer_->stillLayerCommands() : 0;
}

void OffscreenTarget::SetReleaseSpritePixels(bool release) {
    releaseSpritePixels_ = release;
    if (renderer_) renderer_->SetReleaseSpritePixels(release);
}

void OffscreenTarget::SetPixelCache(const PixelCache* cache) {
    pixelCache_ = cache;
    if (renderer_) renderer_->SetPixelCache(cache);
}

void OffscreenTarget::Draw(const DrawList& list, const ClipRect* region) {
    // Must be worked out before Resize, after which the sizes match. A new surface holds no
    // earlier frame, so the region is dropped.
    const bool resized = !surface_ || surface_->w != list.width || surface_->h != list.height;
    Resize(list.width, list.height);
    renderer_->Draw(list, resized ? nullptr : region);
    // SDL may queue drawing; the flush puts it into the surface before the pixels are read.
    SDL_RenderFlush(sdlRenderer_);
}

void OffscreenTarget::SavePng(const std::filesystem::path& file) const {
    if (file.has_parent_path()) {
        std::error_code ec;
        // An error here is not thrown; if the folder is still lacking, the save below fails and
        // names the file.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (sdl_image::SavePng(surface_, file.string().c_str()) != 0) {
        throw std::runtime_error("cannot write the screenshot '" + file.string() + "': " + SDL_GetError());
    }
}

int OffscreenTarget::width() const {
    return surface_->w;
}
int OffscreenTarget::height() const {
    return surface_->h;
}

std::uint32_t OffscreenTarget::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    // The pitch is in bytes, hence the 4: with a pitch of 400, pixel (5, 2) is at index 205.
    return static_cast<const std::uint32_t*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
}

}  // namespace engine
