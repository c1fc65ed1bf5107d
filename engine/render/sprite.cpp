/*
 * Makes sprites from image files or raw RGBA bytes and hands out their ARGB8888 pixels. A file
 * with a readable PNG header yields a sprite that knows only its size, and the pixels are decoded
 * when surface() first asks for them. Any other file is decoded at load. Pixels that came through
 * surface() can be released and decoded again from the same path, so the size read at load must
 * still match then. Size limits are checked both at load and at decode.
 */
#include "engine/render/sprite.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "engine/assets/decode_limits.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/render/png_decode.h"
#include "engine/render/sdl_image.h"

namespace engine {

namespace {
// Ids start at 1 and are not reused when a sprite dies, so a texture cached under an old id cannot
// be taken for a new sprite's. The atomic counter keeps them distinct when sprites are made on
// several threads.
std::uint64_t NextSpriteId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// A file without a "border" entry gives the default border, while one that is present but
// malformed throws. The four values keep the file's order: [4, 2, 6, 8] is left 4, bottom 2, right
// 6, top 8.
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

// Width and height from a PNG's first 24 bytes: the signature, then the IHDR chunk.
std::optional<std::pair<int, int>> PngSize(const std::filesystem::path& file) {
    std::array<unsigned char, 24> head{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr unsigned char kHeader[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (!std::equal(std::begin(kSignature), std::end(kSignature), head.begin()) ||
        !std::equal(std::begin(kHeader), std::end(kHeader), head.begin() + 8))
        return std::nullopt;
    // PNG stores numbers with the highest byte first: bytes 0, 0, 1, 44 give 256 + 44 = 300. Each
    // byte is widened before its shift so that the top one cannot run into a sign bit.
    auto big = [&head](std::size_t at) {
        return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
               (std::uint32_t{head[at + 2]} << 8) | std::uint32_t{head[at + 3]};
    };
    const std::uint32_t width = big(16), height = big(20);
    // The upper bound keeps both casts to int in range. A refused header counts as no PNG at all,
    // which sends the file to SDL_image.
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff) return std::nullopt;
    return std::make_pair(static_cast<int>(width), static_cast<int>(height));
}

void CheckPictureSize(const std::filesystem::path& file, std::int64_t width, std::int64_t height) {
    if (auto beyond = PictureBeyondLimits(width, height))
        throw AssetError(file.string() + ": the picture is refused: " + *beyond);
}

// The whole image in ARGB8888; throws AssetError naming the file. A PNG's size is checked from
// its header first (the file may have changed since it was loaded); other formats only once
// decoded, since SDL_image reads no header alone.
SDL_Surface* Decode(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw AssetError(file.string() + ": cannot decode the image (it is not a regular file)");
    if (auto size = PngSize(file)) {
        CheckPictureSize(file, size->first, size->second);
        // A null result is not an error here: the file falls through to SDL_image.
        if (SDL_Surface* direct = DecodePngArgb(file)) return direct;
    }
    SDL_Surface* loaded = sdl_image::Load(file.string().c_str());
    if (!loaded) throw AssetError(file.string() + ": cannot decode the image (" + SDL_GetError() + ")");
    if (PictureBeyondLimits(loaded->w, loaded->h)) {
        // The size is copied out because the surface must be freed before the check below throws.
        const int width = loaded->w, height = loaded->h;
        SDL_FreeSurface(loaded);
        CheckPictureSize(file, width, height);
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) throw AssetError(file.string() + ": cannot convert the image (" + SDL_GetError() + ")");
    return argb;
}
}  // namespace

Sprite::Sprite(SDL_Surface* surface)
    : surface_(surface), width_(surface->w), height_(surface->h), id_(NextSpriteId()) {}

// Leaves the pixels for surface() to decode, so `width` and `height` must be the file's own.
Sprite::Sprite(int width, int height, std::filesystem::path file)
    : surface_(nullptr), file_(std::move(file)), width_(width), height_(height), id_(NextSpriteId()) {}

Sprite::~Sprite() {
    if (surface_) SDL_FreeSurface(surface_);
}

void Sprite::ReleasePixels() const {
    // Without a file the pixels could not be made again, so such a sprite keeps them.
    if (!surface_ || file_.empty()) return;
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

// The sprite keeps ownership, and the pointer is good only until ReleasePixels or the sprite's
// end. Null means the decode failed.
SDL_Surface* Sprite::surface() const {
    if (surface_ || decodeFailed_) return surface_;
    try {
        SDL_Surface* decoded = Decode(file_);
        if (decoded->w != width_ || decoded->h != height_) {
            SDL_FreeSurface(decoded);
            throw AssetError(file_.string() + ": the image changed size since it was loaded");
        }
        surface_ = decoded;
    } catch (const AssetError& e) {
        // Remembered for good, so a broken file is warned about once and not decoded again on
        // every call.
        decodeFailed_ = true;
        LogWarning(std::string(e.what()) + "; it is not drawn");
    }
    return surface_;
}

std::filesystem::path Sprite::BorderFileOf(const std::filesystem::path& file) {
    auto meta = file;
    // Appended to the whole name: a.png gives a.png.meta.
    meta += ".meta";
    return meta;
}

std::shared_ptr<Sprite> Sprite::Load(const std::filesystem::path& file) {
    std::error_code ec;
    return Load(file, std::filesystem::is_regular_file(BorderFileOf(file), ec));
}

std::shared_ptr<Sprite> Sprite::Load(const std::filesystem::path& file, bool hasBorderFile) {
    std::shared_ptr<Sprite> sprite;
    if (auto size = PngSize(file)) {
        CheckPictureSize(file, size->first, size->second);
        sprite.reset(new Sprite(size->first, size->second, file));
    } else {
        // No path is stored on this route, so ReleasePixels leaves these pixels alone.
        sprite.reset(new Sprite(Decode(file)));
    }
    if (hasBorderFile) sprite->border_ = ReadBorder(BorderFileOf(file));
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromRgba(int width, int height, const std::uint8_t* rgba, std::string name) {
    if (width <= 0 || height <= 0) throw AssetError(name + ": a sprite needs a positive size");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) throw AssetError(name + ": cannot allocate the sprite (" + SDL_GetError() + ")");
    // The source rows are tightly packed at four bytes a pixel, while the surface has its own
    // pitch. The bytes are copied, so the caller keeps `rgba`.
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4, SDL_PIXELFORMAT_ARGB8888,
                      surface->pixels, surface->pitch);
    std::shared_ptr<Sprite> sprite(new Sprite(surface));
    sprite->SetResourcePath(std::move(name));
    return sprite;
}

void RegisterSpriteLoader(Resources& resources) {
    resources.AddLoader(
        ".png",
        [&resources](const std::filesystem::path& file, const std::string&) -> std::shared_ptr<Asset> {
            const bool hasBorderFile = resources.KindOf(Sprite::BorderFileOf(file)) == EntryKind::RegularFile;
            return Sprite::Load(file, hasBorderFile);
        });
}

}  // namespace engine
