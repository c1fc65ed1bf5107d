#include "engine/render/renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/blend.h"
#include "engine/render/damage.h"
#include "engine/render/font_library.h"
#include "engine/render/pixel_cache.h"
#include "engine/render/sprite.h"
#include "engine/render/surface_scale.h"

namespace engine {

namespace {
// Draws a texture may go unused before it is freed.
constexpr long long kEvictAfter = 240;
// SpriteTexture packs the level into the low 4 bits of its cache key, so this must not go above
// 15.
constexpr int kMaxLevels = 8;

// Rounds to nearest, so 0.5 gives 128. The visibility tests compare the converted value: an alpha
// of 0.001 becomes 0 and counts as invisible, 0.999 becomes 255 and counts as opaque.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// How many halvings keep the image at least as large as it is drawn.
int LevelFor(float srcWidth, float srcHeight, float dstWidth, float dstHeight) {
    // A 256x256 image drawn at 60x60 passes 128 and 64 and stops there, because 32 would be too
    // small: level 2. Both axes must stay large enough, so a part squeezed along one axis only is
    // not halved. The tests against 2 end the loop early when the target size is zero.
    int level = 0;
    while (level < kMaxLevels && srcWidth / 2 >= dstWidth && srcHeight / 2 >= dstHeight && srcWidth >= 2 &&
           srcHeight >= 2) {
        srcWidth /= 2;
        srcHeight /= 2;
        ++level;
    }
    return level;
}

// The sprite's pixels halved `level` times, or null when they cannot be decoded. `owned` is set
// when that is a new surface, for the caller to free.
SDL_Surface* HalvedPixels(const Sprite& sprite, int level, SDL_Surface*& owned) {
    SDL_Surface* current = sprite.surface();
    for (int i = 0; i < level && current; ++i) {
        SDL_Surface* next = HalveSurface(current);
        if (owned) SDL_FreeSurface(owned);
        owned = next;
        current = next;
    }
    return current;
}

// Whole pixels, so neighbouring rects meet without seams or overlaps.
SDL_Rect PixelRect(const Rect& r) {
    // The two edges are rounded, not the width. A rect at 0.4 with width 10.2 covers 0 to 11, and
    // a neighbour starting at 10.6 begins at 11. Rounding the width alone would give 10 and leave
    // a gap.
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.x + r.width));
    const int y1 = static_cast<int>(std::lround(r.y + r.height));
    return {x0, y0, x1 - x0, y1 - y0};
}

// The pixels of a width x height texture a blit of `src` copies: whole pixels, at least one,
// within the texture.
SDL_Rect SourcePixels(int width, int height, const Rect& src) {
    SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
               static_cast<int>(std::lround(src.width)), static_cast<int>(std::lround(src.height))};
    s.w = std::clamp(s.w, 1, std::max(1, width - s.x));
    s.h = std::clamp(s.h, 1, std::max(1, height - s.y));
    return s;
}

// An unclipped fill over every pixel of the output, at full alpha as the channel rounds it.
bool FillsOutput(const DrawCommand& c, int outputWidth, int outputHeight) {
    if (c.kind != DrawCommand::Kind::Fill || c.clipped || Channel(c.color.a) != 255) return false;
    const SDL_Rect r = PixelRect(c.dst);
    return r.x <= 0 && r.y <= 0 && r.x + r.w >= outputWidth && r.y + r.h >= outputHeight;
}

// Where drawing starts: the last opaque fill that covers the whole output hides everything
// before it (a full-screen view or overlay over the one beneath).
std::size_t FirstVisible(const DrawList& list, int outputWidth, int outputHeight) {
    for (std::size_t i = list.commands.size(); i-- > 0;) {
        if (FillsOutput(list.commands[i], outputWidth, outputHeight)) return i;
    }
    return 0;
}
}  // namespace

Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer) {}

void Renderer::SetSoftwareSurface(SDL_Surface* surface) {
    softwareSurface_ = surface;
    softwareFormat_ = surface ? surface->format->format : static_cast<std::uint32_t>(SDL_PIXELFORMAT_UNKNOWN);
}

Renderer::~Renderer() {
    if (still_.texture) SDL_DestroyTexture(still_.texture);
    for (auto& [key, entry] : sprites_) {
        SDL_DestroyTexture(entry.texture);
        SDL_FreeSurface(entry.pixels);
    }
    for (auto& [key, entry] : drawnSize_) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        SDL_FreeSurface(entry.pixels);
    }
    for (auto& [key, entry] : texts_) SDL_DestroyTexture(entry.texture);
}

// Copies the surface into a texture; the surface stays the caller's to free. A null surface gives
// an entry with no texture, which the callers cache like any other, so a failed image is not tried
// again at each draw.
Renderer::Entry Renderer::MakeTexture(SDL_Surface* surface) {
    Entry entry;
    if (!surface) return entry;
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    if (entry.texture) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    }
    return entry;
}

void Renderer::Draw(const DrawList& list, const ClipRect* region) {
    ++frame_;
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    const SDL_Rect whole{0, 0, outputWidth, outputHeight};
    SDL_Rect area = whole;
    if (region) {
        const SDL_Rect wanted{region->x, region->y, region->width, region->height};
        if (!SDL_IntersectRect(&wanted, &whole, &area)) return;  // nothing to draw
    }

    // The first command that differs from the last frame's; when two frames in a row change
    // from the same one up, what lies beneath it is still and goes into the still layer, with
    // what lies above that neither changes nor covers anything that does.
    const std::size_t count = list.commands.size();
    std::size_t firstChanged = 0;
    while (firstChanged < last_.size() && firstChanged < count &&
           last_[firstChanged] == list.commands[firstChanged])
        ++firstChanged;
    const std::size_t firstVisible = FirstVisible(list, outputWidth, outputHeight);
    NoteRestless(list, firstChanged, firstVisible);
    if (firstChanged > firstVisible + 1 && firstChanged == lastFirstChanged_ && firstChanged < count &&
        !StillLayerFits(list, outputWidth, outputHeight)) {
        BuildStillLayer(list, firstChanged, outputWidth, outputHeight, region == nullptr);
    }
    lastFirstChanged_ = firstChanged;
    last_ = list.commands;

    SDL_RenderSetClipRect(renderer_, nullptr);
    std::size_t begin = firstVisible;
    const std::vector<bool>* held = nullptr;
    if (StillLayerFits(list, outputWidth, outputHeight) && firstVisible < still_.prefix) {
        CopyStillLayer(area, region == nullptr);
        begin = still_.prefix;
        if (!still_.above.empty()) held = &still_.held;
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, Channel(list.clear.r), Channel(list.clear.g), Channel(list.clear.b),
                               Channel(list.clear.a));
        if (region) {
            SDL_RenderFillRect(renderer_, &area);  // SDL_RenderClear would clear everything
        } else {
            SDL_RenderClear(renderer_);
        }
        // Commands at alpha 0 draw nothing (DrawRange skips them too).
        while (begin < count && Channel(list.commands[begin].color.a) == 0) ++begin;
        std::uint8_t flat[4];
        if (FlatFirstFill(list, begin, area, flat)) {
            SDL_SetRenderDrawColor(renderer_, flat[0], flat[1], flat[2], flat[3]);
            SDL_RenderFillRect(renderer_, &area);
            ++begin;
        }
    }
    DrawRange(list, begin, count, region ? &area : nullptr, held, true);
    SDL_RenderSetClipRect(renderer_, nullptr);
    Evict();
}

void Renderer::NoteRestless(const DrawList& list, std::size_t firstChanged, std::size_t firstVisible) {
    // Another length or another view beneath: the commands are not the ones seen before.
    if (last_.size() != list.commands.size() || firstChanged <= firstVisible) {
        restless_.assign(list.commands.size(), false);
        return;
    }
    for (std::size_t i = firstChanged; i < list.commands.size(); ++i) {
        if (!(last_[i] == list.commands[i])) restless_[i] = true;
    }
}

bool Renderer::FlatFirstFill(const DrawList& list, std::size_t index, const SDL_Rect& area,
                             std::uint8_t rgba[4]) const {
    if (softwareFormat_ == SDL_PIXELFORMAT_UNKNOWN || index >= list.commands.size() ||
        SDL_GetRenderTarget(renderer_) != nullptr)
        return false;
    const DrawCommand& c = list.commands[index];
    const Uint8 alpha = Channel(c.color.a);
    if (c.kind != DrawCommand::Kind::Fill || c.clipped || alpha == 0 || c.color.a >= 1) return false;
    const SDL_Rect r = PixelRect(c.dst);
    if (r.x > area.x || r.y > area.y || r.x + r.w < area.x + area.w || r.y + r.h < area.y + area.h)
        return false;
    // One pixel of the clear colour, blended by the same software renderer code.
    SDL_Surface* pixel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, softwareFormat_);
    if (!pixel) return false;
    SDL_Renderer* blender = SDL_CreateSoftwareRenderer(pixel);
    bool made = false;
    if (blender) {
        SDL_SetRenderDrawBlendMode(blender, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(blender, Channel(list.clear.r), Channel(list.clear.g), Channel(list.clear.b),
                               Channel(list.clear.a));
        SDL_RenderClear(blender);
        SDL_SetRenderDrawBlendMode(blender, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(blender, Channel(c.color.r), Channel(c.color.g), Channel(c.color.b), alpha);
        SDL_RenderFillRect(blender, nullptr);
        SDL_RenderFlush(blender);
        SDL_GetRGBA(*static_cast<const Uint32*>(pixel->pixels), pixel->format, &rgba[0], &rgba[1], &rgba[2],
                    &rgba[3]);
        SDL_DestroyRenderer(blender);
        made = true;
    }
    SDL_FreeSurface(pixel);
    return made;
}

bool Renderer::StillLayerFits(const DrawList& list, int width, int height) const {
    if (!still_.texture || still_.width != width || still_.height != height ||
        !(still_.clear == list.clear) || still_.prefix > list.commands.size())
        return false;
    if (!std::equal(still_.commands.begin(),
                    still_.commands.begin() + static_cast<std::ptrdiff_t>(still_.prefix),
                    list.commands.begin()))
        return false;
    if (still_.above.empty()) return true;
    // Held commands above the changing ones: unchanged, and nothing drawn over the layer that
    // comes before one of them may reach under it (it would then lie beneath, not above).
    if (list.commands.size() != still_.commands.size()) return false;
    for (const auto& [index, footprint] : still_.above) {
        if (!(list.commands[index] == still_.commands[index])) return false;
    }
    for (std::size_t j = still_.prefix; j < list.commands.size(); ++j) {
        if (still_.held[j]) continue;
        const ClipRect reach = Footprint(list.commands[j], list.width, list.height);
        for (const auto& [index, footprint] : still_.above) {
            if (index > j && Overlap(reach, footprint)) return false;
        }
    }
    return true;
}

void Renderer::BuildStillLayer(const DrawList& list, std::size_t count, int width, int height,
                               bool holdAbove) {
    // Commands above `count` that were drawn over the last layer stay so: a layer that holds
    // fewer of them each time is made again only a few times, however the changing ones move.
    const std::size_t total = list.commands.size();
    std::vector<bool> drawnOver(total, false);
    if (still_.commands.size() == total && still_.prefix == count && !still_.above.empty()) {
        for (std::size_t i = count; i < total; ++i) drawnOver[i] = !still_.held[i];
    }
    if (!still_.texture || still_.width != width || still_.height != height) {
        if (still_.texture) SDL_DestroyTexture(still_.texture);
        still_ = {};
        if (!SDL_RenderTargetSupported(renderer_)) return;
        still_.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!still_.texture) return;
        SDL_SetTextureBlendMode(still_.texture, SDL_BLENDMODE_NONE);
        still_.width = width;
        still_.height = height;
    }
    still_.prefix = count;
    still_.held.assign(total, false);
    still_.above.clear();
    // Above `count`: held when it has not changed in the frames seen (restless_), was not drawn
    // over the last layer, and reaches nothing drawn over this one that comes before it.
    // Only for whole frames: a region is drawn clipped, which leaves out most of those anyway,
    // and each time a changing command grows over a held one the layer is made again.
    if (holdAbove && last_.size() == total && restless_.size() == total && list.width == width &&
        list.height == height) {
        std::vector<ClipRect> over;
        for (std::size_t i = count; i < total; ++i) {
            const ClipRect reach = Footprint(list.commands[i], width, height);
            const bool under =
                std::any_of(over.begin(), over.end(), [&](const ClipRect& r) { return Overlap(r, reach); });
            if (restless_[i] || drawnOver[i] || under) {
                over.push_back(reach);
            } else {
                still_.held[i] = true;
                still_.above.emplace_back(i, reach);
            }
        }
    }
    for (std::size_t i = 0; i < count; ++i) still_.held[i] = true;

    SDL_Texture* output = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, still_.texture) != 0) {
        SDL_DestroyTexture(still_.texture);
        still_ = {};
        return;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Channel(list.clear.r), Channel(list.clear.g), Channel(list.clear.b),
                           Channel(list.clear.a));
    SDL_RenderClear(renderer_);
    const std::size_t firstVisible = FirstVisible(list, width, height);
    DrawRange(list, firstVisible, total, nullptr, &still_.held, false);
    SDL_RenderSetClipRect(renderer_, nullptr);
    still_.clear = list.clear;
    const std::size_t kept = still_.above.empty() ? count : total;
    still_.commands.assign(list.commands.begin(), list.commands.begin() + static_cast<std::ptrdiff_t>(kept));

    // Where nothing but the first opaque fill (or the clear) reaches, the layer is one colour.
    std::size_t painted = firstVisible;
    const bool opaqueFill = painted < count && FillsOutput(list.commands[painted], width, height) &&
                            list.commands[painted].color.a >= 1;  // drawn unblended
    const Color base = opaqueFill ? list.commands[painted].color : list.clear;
    if (opaqueFill) ++painted;
    still_.base[0] = Channel(base.r), still_.base[1] = Channel(base.g), still_.base[2] = Channel(base.b);
    still_.base[3] = opaqueFill ? 255 : Channel(base.a);
    still_.touched.clear();
    still_.partsFound = false;
    if (list.width == width && list.height == height) {
        std::vector<std::size_t> drawn;
        for (std::size_t i = painted; i < count; ++i) drawn.push_back(i);
        for (const auto& [index, footprint] : still_.above) drawn.push_back(index);
        still_.touched = TouchedAreas(list, drawn);
    } else {
        still_.touched = {ClipRect{0, 0, width, height}};
        still_.partsFound = true;
    }
    SDL_SetRenderTarget(renderer_, output);
}

void Renderer::FindStillParts() {
    // Of what the layer's commands reach, only the squares they left another colour than the
    // base (a glow's transparent corners stay the base). Read once, when a whole frame first
    // needs them: drawing regions only, a target never pays for the read.
    still_.partsFound = true;
    SDL_Texture* output = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, still_.texture) != 0) return;
    const std::uint32_t baseArgb = (static_cast<std::uint32_t>(still_.base[3]) << 24) |
                                   (static_cast<std::uint32_t>(still_.base[0]) << 16) |
                                   (static_cast<std::uint32_t>(still_.base[1]) << 8) | still_.base[2];
    std::vector<ClipRect> parts;
    std::vector<std::uint32_t> pixels;
    for (const ClipRect& reach : still_.touched) {
        pixels.resize(static_cast<std::size_t>(reach.width) * static_cast<std::size_t>(reach.height));
        const SDL_Rect r{reach.x, reach.y, reach.width, reach.height};
        if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, pixels.data(), reach.width * 4) !=
            0) {
            parts.push_back(reach);
            continue;
        }
        for (const ClipRect& part : PartsNotOfColour(pixels.data(), reach.width * 4, reach, baseArgb))
            parts.push_back(part);
    }
    SDL_SetRenderTarget(renderer_, output);
    still_.touched = std::move(parts);
}

void Renderer::CopyStillLayer(const SDL_Rect& area, bool whole) {
    // Within a region of a target that keeps its pixels, one copy (on SDL's software renderer
    // a row-by-row memcpy) beats a fill and the copies over it.
    if (!whole) {
        SDL_RenderCopy(renderer_, still_.texture, &area, &area);
        return;
    }
    // A whole frame: a textured copy costs a GPU rasteriser in software (llvmpipe) about what a
    // blend does, a fill of one colour next to nothing, so only the squares of the layer that
    // are not its base colour are copied over the fill.
    if (!still_.partsFound) FindStillParts();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, still_.base[0], still_.base[1], still_.base[2], still_.base[3]);
    SDL_RenderClear(renderer_);
    for (const ClipRect& touched : still_.touched) {
        const SDL_Rect r{touched.x, touched.y, touched.width, touched.height};
        SDL_Rect part;
        if (SDL_IntersectRect(&r, &area, &part)) SDL_RenderCopy(renderer_, still_.texture, &part, &part);
    }
}

void Renderer::ForgetStillLayer() {
    if (still_.texture) SDL_DestroyTexture(still_.texture);
    still_ = {};
}

void Renderer::ForgetTextures() {
    ForgetStillLayer();
    auto forget = [](auto& map) {
        for (auto& [key, entry] : map) {
            if (entry.texture) SDL_DestroyTexture(entry.texture);
            SDL_FreeSurface(entry.pixels);
        }
        map.clear();
    };
    forget(sprites_);
    forget(drawnSize_);
    forget(texts_);
}

void Renderer::DrawRange(const DrawList& list, std::size_t begin, std::size_t end, const SDL_Rect* area,
                         const std::vector<bool>* held, bool heldValue) {
    if (area) SDL_RenderSetClipRect(renderer_, area);
    bool clipping = false;
    for (std::size_t i = begin; i < end; ++i) {
        if (held && i < held->size() && (*held)[i] == heldValue) continue;
        const DrawCommand& c = list.commands[i];
        // Everything is blended, so at alpha 0 no pixel would change (a view fading in starts
        // so): nothing to decode, render or blit.
        if (Channel(c.color.a) == 0) continue;
        if (area) {
            // Only what reaches the area is drawn, clipped to it.
            SDL_Rect reach = PixelRect(c.dst), unused;
            reach.x -= 2, reach.y -= 2, reach.w += 4, reach.h += 4;  // as ChangedRegion pads it
            if (!SDL_IntersectRect(&reach, area, &unused)) continue;
            SDL_Rect clip = *area;
            if (c.clipped) {
                const SDL_Rect own{c.clip.x, c.clip.y, c.clip.width, c.clip.height};
                if (c.clip.width <= 0 || c.clip.height <= 0 || !SDL_IntersectRect(&own, area, &clip))
                    continue;
            }
            SDL_RenderSetClipRect(renderer_, &clip);
        } else if (c.clipped) {
            if (c.clip.width <= 0 || c.clip.height <= 0) continue;  // clipped away entirely
            const SDL_Rect clip{c.clip.x, c.clip.y, c.clip.width, c.clip.height};
            SDL_RenderSetClipRect(renderer_, &clip);
            clipping = true;
        } else if (clipping) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipping = false;
        }
        switch (c.kind) {
            case DrawCommand::Kind::Fill:
                DrawFill(c);
                break;
            case DrawCommand::Kind::Sprite:
                DrawSprite(c);
                break;
            case DrawCommand::Kind::Text:
                DrawText(c);
                break;
        }
    }
}

void Renderer::DrawFill(const DrawCommand& c) {
    // At full alpha, overwriting gives the same pixels as blending, so the blend is left out.
    SDL_SetRenderDrawBlendMode(renderer_, c.color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Channel(c.color.r), Channel(c.color.g), Channel(c.color.b),
                           Channel(c.color.a));
    const SDL_Rect r = PixelRect(c.dst);
    if (r.w <= 0 || r.h <= 0) return;
    SDL_RenderFillRect(renderer_, &r);
}

void Renderer::Blit(const Entry& entry, const DrawCommand& c, const Rect& src) {
    if (!entry.texture) return;
    SDL_SetTextureColorMod(entry.texture, Channel(c.color.r), Channel(c.color.g), Channel(c.color.b));
    SDL_SetTextureAlphaMod(entry.texture, Channel(c.color.a));
    const SDL_Rect dst = PixelRect(c.dst);
    if (dst.w <= 0 || dst.h <= 0) return;
    const SDL_Rect s = SourcePixels(entry.width, entry.height, src);
    SDL_RenderCopy(renderer_, entry.texture, &s, &dst);
}

void Renderer::DrawSprite(const DrawCommand& c) {
    if (!c.sprite) return;
    const int level = LevelFor(c.src.width, c.src.height, c.dst.width, c.dst.height);
    if (Entry* sized = DrawnSizeTexture(c, level)) {
        if (BlendItself(*sized, c)) return;
        // Kept as pixels on the software path: the texture is made when SDL must draw it.
        if (!sized->texture) sized->texture = MakeTexture(sized->pixels).texture;
        Blit(*sized, c, {0, 0, static_cast<float>(sized->width), static_cast<float>(sized->height)});
        return;
    }
    Entry* entry = SpriteTexture(*c.sprite, level);
    if (!entry) return;
    const float k = 1.0f / static_cast<float>(1 << level);
    const Rect src{c.src.x * k, c.src.y * k, c.src.width * k, c.src.height * k};
    if (BlendScaledItself(*entry, *c.sprite, level, c, src)) return;
    Blit(*entry, c, src);
}

void Renderer::DrawText(const DrawCommand& c) {
    const Entry* entry = TextTexture(c);
    if (!entry || !entry->texture) return;
    // The command is const, so the snapping below works on a copy. A target 100.6 wide for a
    // texture 100 wide is drawn at 100; a difference of 1.5 or more on either axis counts as real
    // scaling and keeps the target rect.
    DrawCommand placed = c;
    // Unscaled text keeps its rendered size exactly, so it is never resampled.
    if (std::abs(c.dst.width - static_cast<float>(entry->width)) < 1.5f &&
        std::abs(c.dst.height - static_cast<float>(entry->height)) < 1.5f) {
        placed.dst.width = static_cast<float>(entry->width);
        placed.dst.height = static_cast<float>(entry->height);
        placed.dst.x = std::round(c.dst.x);
        placed.dst.y = std::round(c.dst.y);
    }
    Blit(*entry, placed, {0, 0, static_cast<float>(entry->width), static_cast<float>(entry->height)});
}

Renderer::Entry* Renderer::SpriteTexture(const Sprite& sprite, int level) {
    const std::uint64_t key = (sprite.id() << 4) | static_cast<std::uint64_t>(level);
    if (auto it = sprites_.find(key); it != sprites_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    SDL_Surface* scaled = nullptr;
    Entry entry = MakeTexture(HalvedPixels(sprite, level, scaled));
    if (scaled) SDL_FreeSurface(scaled);
    if (releaseSpritePixels_ && entry.texture) sprite.ReleasePixels();
    entry.lastUsed = frame_;
    return &(sprites_[key] = entry);
}

Renderer::Entry* Renderer::DrawnSizeTexture(const DrawCommand& c, int level) {
    if (softwareFormat_ != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    const Sprite& sprite = *c.sprite;
    if (c.src.x != 0 || c.src.y != 0 || c.src.width != static_cast<float>(sprite.width()) ||
        c.src.height != static_cast<float>(sprite.height()))
        return nullptr;
    const SDL_Rect dst = PixelRect(c.dst);
    if (dst.w <= 0 || dst.h <= 0) return nullptr;
    const SizedKey key{sprite.id(), dst.w, dst.h};
    if (auto it = drawnSize_.find(key); it != drawnSize_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (!pixelCache_ || sprite.file().empty()) return nullptr;
    // A scaled blit cut by the output's edge or the clip scales only the part it keeps, which
    // need not match a cut of the whole picture scaled.
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    SDL_Rect bounds{0, 0, outputWidth, outputHeight};
    if (SDL_RenderIsClipEnabled(renderer_)) SDL_RenderGetClipRect(renderer_, &bounds);
    SDL_Rect kept;
    if (!SDL_IntersectRect(&dst, &bounds, &kept) || !SDL_RectEquals(&kept, &dst)) return nullptr;

    SDL_Surface* pixels = pixelCache_->Load(sprite.file(), dst.w, dst.h);
    if (!pixels) {
        SDL_Surface* halved = nullptr;
        SDL_Surface* levelPixels = HalvedPixels(sprite, level, halved);
        pixels = levelPixels ? StretchSurface(levelPixels, dst.w, dst.h) : nullptr;
        if (halved) SDL_FreeSurface(halved);
        if (!pixels) return nullptr;
        pixelCache_->Store(sprite.file(), *pixels);
    }
    Entry entry;
    if (softwareSurface_) {
        entry.pixels = pixels;
        entry.width = pixels->w;
        entry.height = pixels->h;
    } else {
        entry = MakeTexture(pixels);
        SDL_FreeSurface(pixels);
        if (!entry.texture) return nullptr;
    }
    if (releaseSpritePixels_) sprite.ReleasePixels();
    entry.lastUsed = frame_;
    return &(drawnSize_[key] = entry);
}

bool Renderer::BlendItself(const Entry& entry, const DrawCommand& c) {
    // Into the surface only: a still layer being built is a texture.
    if (!entry.pixels || !softwareSurface_ || SDL_GetRenderTarget(renderer_) != nullptr) return false;
    const Uint8 r = Channel(c.color.r), g = Channel(c.color.g), b = Channel(c.color.b),
                a = Channel(c.color.a);
    if (r == 255 && g == 255 && b == 255 && a == 255) return false;
    const SDL_Rect dst = PixelRect(c.dst);
    if (dst.w != entry.width || dst.h != entry.height) return false;
    SDL_Rect clip{0, 0, softwareSurface_->w, softwareSurface_->h};
    if (SDL_RenderIsClipEnabled(renderer_)) SDL_RenderGetClipRect(renderer_, &clip);
    SDL_RenderFlush(renderer_);  // what was drawn before lies beneath
    BlendModulated(*entry.pixels, *softwareSurface_, dst.x, dst.y, clip, r, g, b, a);
    return true;
}

bool Renderer::BlendScaledItself(Entry& entry, const Sprite& sprite, int level, const DrawCommand& c,
                                 const Rect& src) {
    if (softwareFormat_ != SDL_PIXELFORMAT_ARGB8888 || !softwareSurface_ || !entry.texture ||
        SDL_GetRenderTarget(renderer_) != nullptr)
        return false;
    const Uint8 r = Channel(c.color.r), g = Channel(c.color.g), b = Channel(c.color.b),
                a = Channel(c.color.a);
    // Without modulation SDL blends with another blitter, which rounds otherwise.
    if (r == 255 && g == 255 && b == 255 && a == 255) return false;
    const SDL_Rect dst = PixelRect(c.dst);
    const SDL_Rect s = SourcePixels(entry.width, entry.height, src);
    if (dst.w <= 0 || dst.h <= 0 || s.x != 0 || s.y != 0 || s.w != entry.width || s.h != entry.height)
        return false;
    const bool scaled = dst.w != entry.width || dst.h != entry.height;
    SDL_Rect clip{0, 0, softwareSurface_->w, softwareSurface_->h};
    if (SDL_RenderIsClipEnabled(renderer_)) SDL_RenderGetClipRect(renderer_, &clip);
    // SDL scales only the part of a picture the clip keeps, which need not match that part of
    // the whole picture scaled. A blit past the surface's edge it scales whole into a
    // temporary picture first, and an unscaled one is cut pixel for pixel.
    const bool pastTheEdge =
        dst.x < 0 || dst.y < 0 || dst.x + dst.w > softwareSurface_->w || dst.y + dst.h > softwareSurface_->h;
    SDL_Rect kept;
    if (scaled && !pastTheEdge && (!SDL_IntersectRect(&dst, &clip, &kept) || !SDL_RectEquals(&kept, &dst)))
        return false;
    if (!entry.pixels) {
        // Pixels freed once the texture existed are not decoded again for this: a view fading
        // in would hold all its pictures twice.
        if (releaseSpritePixels_ && !sprite.decoded()) return false;
        SDL_Surface* halved = nullptr;
        SDL_Surface* pixels = HalvedPixels(sprite, level, halved);
        if (!pixels || pixels->w != entry.width || pixels->h != entry.height ||
            pixels->format->format != SDL_PIXELFORMAT_ARGB8888) {
            if (halved) SDL_FreeSurface(halved);
            return false;
        }
        // The sprite's own pixels are shared, kept alive by this reference if it frees them.
        if (!halved) ++pixels->refcount;
        entry.pixels = pixels;
    }
    SDL_RenderFlush(renderer_);  // what was drawn before lies beneath
    if (!scaled) {
        BlendModulated(*entry.pixels, *softwareSurface_, dst.x, dst.y, clip, r, g, b, a);
        return true;
    }
    SDL_Surface* stretched = StretchSurface(entry.pixels, dst.w, dst.h);
    if (!stretched) return false;
    BlendModulated(*stretched, *softwareSurface_, dst.x, dst.y, clip, r, g, b, a);
    SDL_FreeSurface(stretched);
    return true;
}

const Renderer::Entry* Renderer::TextTexture(const DrawCommand& c) {
    // Size 24, face 0, upright "Hi" gives "0n24|Hi". The bar keeps size 2 with text "4x" apart
    // from size 24 with text "x". Colour is left out because Blit applies it.
    std::string key;
    key.reserve(c.text.size() + 16);
    key += static_cast<char>('0' + static_cast<int>(c.face));
    key += c.italic ? 'i' : 'n';
    key += std::to_string(c.pixelSize);
    key += '|';
    key += c.text;
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* font = FontLibrary::Instance().Get(c.face, c.pixelSize);
    Entry entry;
    if (font) {
        // Rendered white so that the colour modulation in Blit yields exactly the command's
        // colour.
        const SDL_Color white{255, 255, 255, 255};
        if (c.face != FontFace::Emoji) TTF_SetFontStyle(font, c.italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL);
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, c.text.c_str(), white);
        if (c.face != FontFace::Emoji) TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
        // The size must be positive for the loop to end: halving rounds up, so a height never
        // falls below 1 and would pass a test against 0 for ever.
        if (surface && c.face == FontFace::Emoji && c.pixelSize > 0) {
            // Emoji come at the font's one bitmap size: halve towards the wanted height, the
            // last step is the renderer's linear scaling.
            while (surface->h / 2 >= c.pixelSize) {
                SDL_Surface* half = HalveSurface(surface);
                SDL_FreeSurface(surface);
                surface = half;
                if (!surface) break;
            }
        }
        entry = MakeTexture(surface);
        if (surface) SDL_FreeSurface(surface);
    }
    entry.lastUsed = frame_;
    return &(texts_[key] = entry);
}

void Renderer::Evict() {
    auto evict = [this](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            if (frame_ - it->second.lastUsed > kEvictAfter) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                SDL_FreeSurface(it->second.pixels);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    };
    evict(sprites_);
    evict(drawnSize_);
    evict(texts_);
}

}  // namespace engine
