#include "engine/render/sprite.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <atomic>

#include "engine/assets/resources.h"

namespace engine {

namespace {
std::uint64_t NextSpriteId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

SpriteBorder ReadBorder(const std::filesystem::path& meta) {
    Json json = ReadJsonFile(meta);
    SpriteBorder border;
    if (!json.is_object() || !json.contains("border")) return border;
    const Json& b = json["border"];
    if (!b.is_array() || b.size() != 4)
        throw AssetError(meta.string() + ": \"border\" must be [left, bottom, right, top]");
    for (const Json& v : b) {
        if (!v.is_number() || v.get<float>() < 0) {
            throw AssetError(meta.string() + ": \"border\" values must be numbers of 0 or more");
        }
    }
    return {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
}
}  // namespace

Sprite::Sprite(SDL_Surface* surface)
    : surface_(surface), width_(surface->w), height_(surface->h), id_(NextSpriteId()) {}

Sprite::~Sprite() {
    SDL_FreeSurface(surface_);
}

std::shared_ptr<Sprite> Sprite::Load(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) throw AssetError(file.string() + ": cannot decode the image (" + IMG_GetError() + ")");
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) throw AssetError(file.string() + ": cannot convert the image (" + SDL_GetError() + ")");
    std::shared_ptr<Sprite> sprite(new Sprite(argb));
    auto meta = file;
    meta += ".meta";
    std::error_code ec;
    if (std::filesystem::is_regular_file(meta, ec)) sprite->border_ = ReadBorder(meta);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromRgba(int width, int height, const std::uint8_t* rgba, std::string name) {
    if (width <= 0 || height <= 0) throw AssetError(name + ": a sprite needs a positive size");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) throw AssetError(name + ": cannot allocate the sprite (" + SDL_GetError() + ")");
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4, SDL_PIXELFORMAT_ARGB8888,
                      surface->pixels, surface->pitch);
    std::shared_ptr<Sprite> sprite(new Sprite(surface));
    sprite->SetResourcePath(std::move(name));
    return sprite;
}

void RegisterSpriteLoader(Resources& resources) {
    resources.AddLoader(".png",
                        [](const std::filesystem::path& file, const std::string&) -> std::shared_ptr<Asset> {
                            return Sprite::Load(file);
                        });
}

}  // namespace engine
