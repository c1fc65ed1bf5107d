#pragma once

#include <filesystem>
#include <memory>

#include "engine/render/draw_list.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class PixelCache;
class Renderer;

// A software renderer drawing into a surface in memory: headless frames and screenshots,
// the same pixels on every machine.
class OffscreenTarget {
  public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Redraws at the list's size (the surface follows the screen size); with `region`, only
    // that part (Renderer::Draw), unless the size changed.
    void Draw(const DrawList& list, const ClipRect* region = nullptr);
    // Writes the surface as PNG; throws std::runtime_error naming the file on failure.
    void SavePng(const std::filesystem::path& file) const;

    int width() const;
    int height() const;
    SDL_Surface* surface() const { return surface_; }
    // Frees sprites' decoded pixels once their textures exist (Renderer::SetReleaseSpritePixels):
    // for a display that draws every frame; a one-off screenshot target keeps them.
    void SetReleaseSpritePixels(bool release);
    // Renderer::SetPixelCache; not owned.
    void SetPixelCache(const PixelCache* cache);
    // Commands in the renderer's still layer (Renderer::stillLayerCommands).
    std::size_t stillLayerCommands() const;
    // 0xAARRGGBB at a pixel.
    std::uint32_t PixelAt(int x, int y) const;

  private:
    void Resize(int width, int height);

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool releaseSpritePixels_ = false;
    const PixelCache* pixelCache_ = nullptr;
};

}  // namespace engine
