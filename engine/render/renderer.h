#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Surface;

namespace engine {

// Draws draw lists with an SDL renderer (a window's, or a software one on a surface) and
// keeps the textures it makes: one per sprite and size step, one per piece of text. Textures
// unused for a while are freed.
class PixelCache;

class Renderer {
  public:
    explicit Renderer(SDL_Renderer* renderer);  // not owned
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears to the list's colour and draws every command; the caller presents. With
    // `region`, only that part of the output is cleared and drawn (the rest keeps what the
    // last frame drew there, which must be the same list outside the region).
    //
    // While frames change only above the same command (a pulsing icon over a still view),
    // the commands beneath it are composited once into a still layer, and each frame copies
    // the region from that layer and draws only the commands from the changing one up.
    void Draw(const DrawList& list, const ClipRect* region = nullptr);
    // How many commands the still layer holds (0 when there is none), for tests and benchmarks.
    std::size_t stillLayerCommands() const { return still_.prefix + still_.above.size(); }
    // The still layer's pixels are gone (the renderer lost its render targets): it is made
    // again from the frames that follow.
    void ForgetStillLayer();
    // Every texture is gone (the renderer's device was reset): all are made again when drawn.
    void ForgetTextures();

    std::size_t cachedTextureCount() const { return sprites_.size() + drawnSize_.size() + texts_.size(); }

    // Whether a sprite's decoded pixels are freed once its texture exists (a window, where
    // textures live on the GPU side; off-screen drawing keeps them for the next screenshot).
    void SetReleaseSpritePixels(bool release) { releaseSpritePixels_ = release; }
    // Tells the renderer it is SDL's software renderer drawing into `surface` (not owned),
    // whose blending it can then reproduce exactly (see FlatFirstFill) or do itself (a tinted
    // or faded picture at its drawn size, see BlendModulated).
    void SetSoftwareSurface(SDL_Surface* surface);
    // While set (on the software path), a picture drawn whole at a size it has no texture of
    // yet gets one of exactly that size, made as the scaled blit would draw it: from `cache`
    // when it holds a good copy (no decode, no scaling), else decoded, scaled and stored there.
    // Its frames then blit it unscaled, to the same pixels. Null stops new ones being made;
    // those made stay in use while drawn at their size. Not owned.
    void SetPixelCache(const PixelCache* cache) { pixelCache_ = cache; }

  private:
    // A translucent fill that is the first thing drawn over the clear colour and covers all of
    // `area` blends to one colour there: that colour, blended as the software renderer would,
    // or false. Drawing it opaque gives the same pixels without blending each one.
    bool FlatFirstFill(const DrawList& list, std::size_t index, const SDL_Rect& area,
                       std::uint8_t rgba[4]) const;
    struct Entry {
        SDL_Texture* texture = nullptr;
        // A picture at its drawn size on the software path keeps its pixels, to blend itself;
        // its texture is made only once SDL must draw it. A sprite's texture on that path
        // gets its pixels once it is first drawn tinted or faded.
        SDL_Surface* pixels = nullptr;
        int width = 0;
        int height = 0;
        long long lastUsed = 0;
    };

    // The still part of recent frames, composited: the first commands of the list, and those
    // above them that stay the same and cover nothing that changes (their pixels do not
    // depend on what is drawn over the layer).
    struct StillLayer {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        Color clear;
        // The list it was made from: the first `prefix` commands, or all of them when any
        // above those are held.
        std::vector<DrawCommand> commands;
        std::size_t prefix = 0;
        std::vector<bool> held;                               // by command: composited into the layer
        std::vector<std::pair<std::size_t, ClipRect>> above;  // held ones past the prefix, with footprints
        // The layer's colour where only the clear or its first opaque fill reaches, and where
        // its other commands may have left another.
        std::uint8_t base[4] = {0, 0, 0, 0};
        std::vector<ClipRect> touched;
        bool partsFound = false;  // `touched` cut down to the squares not of the base colour
    };

    // Draws commands [begin, end) clipped to `area` (the whole output when null), leaving out
    // those whose entry in `held` is `heldValue`.
    void DrawRange(const DrawList& list, std::size_t begin, std::size_t end, const SDL_Rect* area,
                   const std::vector<bool>* held = nullptr, bool heldValue = true);
    // Marks the commands from `firstChanged` up that differ from the last frame's (restless_).
    void NoteRestless(const DrawList& list, std::size_t firstChanged, std::size_t firstVisible);
    // Whether the still layer holds exactly the first commands of `list` at this output size.
    bool StillLayerFits(const DrawList& list, int width, int height) const;
    // Composites the first `count` commands of `list` into the still layer, and with
    // `holdAbove` those above them that may join it.
    void BuildStillLayer(const DrawList& list, std::size_t count, int width, int height, bool holdAbove);
    // The still layer's pixels within `area` (the whole output when `whole`), drawn unblended.
    void CopyStillLayer(const SDL_Rect& area, bool whole);
    // Cuts the still layer's touched rects down to the squares not of its base colour.
    void FindStillParts();
    void DrawFill(const DrawCommand& c);
    void DrawSprite(const DrawCommand& c);
    void DrawText(const DrawCommand& c);
    void Blit(const Entry& entry, const DrawCommand& c, const Rect& src);
    // Blends a tinted or faded picture at its drawn size into the software surface itself, to
    // the pixels SDL's blit would give: false where SDL must draw it.
    bool BlendItself(const Entry& entry, const DrawCommand& c);
    // The same for a whole sprite at any size, halved `level` times as `entry` holds it:
    // scaled as SDL's software renderer scales it into its temporary picture, then blended
    // itself. False where SDL must draw it (no modulation, a part of the picture, a scaled
    // blit within the surface that the clip cuts, which SDL scales cut).
    bool BlendScaledItself(Entry& entry, const Sprite& sprite, int level, const DrawCommand& c,
                           const Rect& src);
    // The sprite halved `level` times.
    Entry* SpriteTexture(const Sprite& sprite, int level);
    // The sprite at exactly the pixel size `c` draws it (see SetPixelCache), or null where
    // there is none and none may be made: a part of the sprite, a blit the output or the clip
    // cuts, or another renderer than the software one.
    Entry* DrawnSizeTexture(const DrawCommand& c, int level);
    const Entry* TextTexture(const DrawCommand& c);
    Entry MakeTexture(SDL_Surface* surface);
    void Evict();

    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, Entry> sprites_;
    // Sprites at their drawn size, by id, width and height.
    struct SizedKey {
        std::uint64_t sprite;
        int width, height;
        bool operator==(const SizedKey&) const = default;
    };
    struct SizedKeyHash {
        std::size_t operator()(const SizedKey& k) const {
            return std::hash<std::uint64_t>{}(k.sprite * 0x9E3779B97F4A7C15ull ^
                                              (static_cast<std::uint64_t>(k.width) << 32) ^
                                              static_cast<std::uint64_t>(k.height));
        }
    };
    std::unordered_map<SizedKey, Entry, SizedKeyHash> drawnSize_;
    const PixelCache* pixelCache_ = nullptr;
    std::unordered_map<std::string, Entry> texts_;
    long long frame_ = 0;
    bool releaseSpritePixels_ = false;
    std::uint32_t softwareFormat_ = 0;  // SDL_PIXELFORMAT_UNKNOWN: not known to be software
    SDL_Surface* softwareSurface_ = nullptr;
    StillLayer still_;
    // The commands last drawn, and the first index that changed from the frame before.
    std::vector<DrawCommand> last_;
    std::size_t lastFirstChanged_ = 0;
    // By command: changed in a frame since the list last took another length or view.
    std::vector<bool> restless_;
};

}  // namespace engine
