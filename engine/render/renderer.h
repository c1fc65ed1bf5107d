#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

// Draws draw lists with an SDL renderer (a window's, or a software one on a surface) and
// keeps the textures it makes: one per sprite and size step, one per piece of text. Textures
// unused for a while are freed.
class Renderer {
  public:
    explicit Renderer(SDL_Renderer* renderer);  // not owned
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears to the list's colour and draws every command; the caller presents. With
    // `region`, only that part of the output is cleared and drawn (the rest keeps what the
    // last frame drew there, which must be the same list outside the region).
    void Draw(const DrawList& list, const ClipRect* region = nullptr);

    std::size_t cachedTextureCount() const { return sprites_.size() + texts_.size(); }

    // Whether a sprite's decoded pixels are freed once its texture exists (a window, where
    // textures live on the GPU side; off-screen drawing keeps them for the next screenshot).
    void SetReleaseSpritePixels(bool release) { releaseSpritePixels_ = release; }

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        long long lastUsed = 0;
    };

    void DrawFill(const DrawCommand& c);
    void DrawSprite(const DrawCommand& c);
    void DrawText(const DrawCommand& c);
    void Blit(const Entry& entry, const DrawCommand& c, const Rect& src);
    // The sprite halved `level` times.
    const Entry* SpriteTexture(const Sprite& sprite, int level);
    const Entry* TextTexture(const DrawCommand& c);
    Entry MakeTexture(SDL_Surface* surface);
    void Evict();

    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, Entry> sprites_;
    std::unordered_map<std::string, Entry> texts_;
    long long frame_ = 0;
    bool releaseSpritePixels_ = false;
};

}  // namespace engine
